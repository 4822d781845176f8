#pragma once
// Finding a Node.js runtime for plugin panels that are Node.js scripts: the
// version managers' places, PATH, then the usual system locations; the
// first runtime of version 22 or newer wins, else the first from 18 to 21.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.hpp"

namespace tavo::panels {

inline constexpr const char* node_runtime_missing =
    "This plugin requires Node.js 18 or newer. Install Node.js 22 LTS, then try again.";

// /opt/homebrew/bin/node, /usr/local/bin/node and /usr/bin/node.
const std::vector<std::filesystem::path>& system_node_locations();

// Every place to look, in order, duplicates kept. `path_value` is the
// desktop's PATH (none when unset); `system` are the fixed last places.
std::vector<std::filesystem::path> node_runtime_candidates(
    const std::filesystem::path& home, const std::optional<std::string>& path_value,
    const std::vector<std::filesystem::path>& system = system_node_locations());

// Appends `<dir>/<entry>/<suffix>` for at most 128 entries of `dir`, in
// descending path order so the newest-looking versions come first.
void append_versioned_node_candidates(std::vector<std::filesystem::path>& candidates, const std::filesystem::path& dir,
                                      const std::filesystem::path& suffix);

// The major version from `node --version` output such as "v22.1.0".
std::optional<uint32_t> node_major_version(std::string_view output);

// The chosen runtime's path as listed, or node_runtime_missing.
Result<std::filesystem::path> select_node_runtime(
    const std::filesystem::path& home, const std::optional<std::string>& path_value,
    const std::vector<std::filesystem::path>& system = system_node_locations());

}  // namespace tavo::panels
