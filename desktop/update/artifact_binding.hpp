#pragma once
// Binds a release's signature to the artifact the manifest announces. The
// signature's trusted comment names the signed file (minisign's "file:"
// field) and that name carries the version, so a validly signed older image
// cannot be passed off under a newer manifest, renamed or not.
#include <string>
#include <string_view>

#include "common/result.hpp"

namespace tavo::update {

// The file name the URL's path ends in, percent-decoded.
std::string artifact_file_name(std::string_view url);

// Whether `version` stands in `name` as a whole: not part of a longer
// number, prerelease or build (Tavo_1.3.0_amd64.AppImage carries 1.3.0;
// Tavo_1.3.0-beta.1.AppImage and Tavo_11.3.0.AppImage do not).
bool file_name_carries_version(std::string_view name, std::string_view version);

// The trusted comment's tab-separated fields hold "file:<name>" for the
// URL's file, and that name carries `version`.
Status check_artifact_binding(std::string_view trusted_comment, std::string_view url, std::string_view version);

}  // namespace tavo::update
