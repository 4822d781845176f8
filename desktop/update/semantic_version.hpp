#pragma once
// Semantic versions as release manifests write them ("1.2.3", "v1.3.0-beta.2",
// "2.0.0+build.7"), ordered by precedence.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.hpp"

namespace tavo::update {

struct SemanticVersion {
  uint64_t major = 0;
  uint64_t minor = 0;
  uint64_t patch = 0;
  std::vector<std::string> pre_release;  // dot-separated identifiers
  std::string build;                     // kept, but never ordered on
};

// Accepts one optional leading "v".
Result<SemanticVersion> parse_semantic_version(std::string_view text);

// Negative, zero or positive as `a` precedes, ties or follows `b`. Build
// metadata does not count; a pre-release precedes its release.
int compare_precedence(const SemanticVersion& a, const SemanticVersion& b);

}  // namespace tavo::update
