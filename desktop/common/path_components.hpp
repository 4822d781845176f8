#pragma once
// Paths compared by whole components, the way the private-directory rules
// need: "/a//b/" and "/a/./b" are "/a/b", while ".." and links are kept as
// written.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/result.hpp"

namespace tavo {

// "/" first for an absolute path, then each name; empty and "." names are
// dropped (a leading "." of a relative path stays).
std::vector<std::string> path_components(const std::filesystem::path& path);

// The path the components name; "." for none.
std::filesystem::path join_components(const std::vector<std::string>& parts);

bool same_components(const std::filesystem::path& a, const std::filesystem::path& b);

// True when `path` begins with every component of `dir`; a directory lies under itself.
bool lies_under(const std::filesystem::path& path, const std::filesystem::path& dir);

// The path without its last component; none for "/" or an empty path.
std::optional<std::vector<std::string>> parent_components(const std::filesystem::path& path);

// Absolute, with every link, "." and ".." resolved; the path must exist.
Result<std::filesystem::path> canonical_path(const std::filesystem::path& path);

// TMPDIR when present (even empty), else "/tmp"; not canonicalised.
std::filesystem::path process_temp_directory();

}  // namespace tavo
