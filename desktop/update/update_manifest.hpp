#pragma once
// The release manifest "latest.json": the announced version, optional notes
// and publication date, and one artifact with its signature per platform.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "common/result.hpp"
#include "update/semantic_version.hpp"
#include "update/update_date.hpp"

namespace tavo::update {

// The only platform this desktop installs.
inline constexpr std::string_view manifest_platform = "linux-x86_64";

struct UpdateManifest {
  std::string version;  // without a leading "v"
  SemanticVersion semantic_version;
  std::optional<std::string> notes;
  std::optional<UpdateDate> pub_date;
  std::string url;        // the artifact, always HTTPS
  std::string signature;  // Base64 of a minisign signature document
  nlohmann::ordered_json raw;
};

Result<UpdateManifest> parse_update_manifest(std::string_view text);

// True when the manifest announces a release strictly newer than `current`.
bool is_newer(const UpdateManifest& manifest, const SemanticVersion& current);

}  // namespace tavo::update
