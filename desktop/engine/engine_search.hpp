#pragma once
// Where the older engine `tavo` may live: beside the desktop executable, in
// ~/.tavo/bin, or in an absolute PATH entry. The search that starts an
// engine and the list of engines the desktop may stop share these places,
// so every engine it starts can also be retired.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/result.hpp"

namespace tavo::engine {

// Only this many absolute PATH entries count.
inline constexpr std::size_t engine_path_entry_limit = 128;

// The first absolute entries of a PATH value, in order; empty and relative
// entries are skipped and not counted. None for an unset PATH.
std::vector<std::filesystem::path> absolute_path_entries(const char* path_value);

struct EnginePlaces {
  std::optional<std::filesystem::path> desktop_executable;
  std::optional<std::filesystem::path> home;
  std::vector<std::filesystem::path> path_entries;
};

// The places of this process: /proc/self/exe, `user_home` and PATH; a place
// that cannot be found is left out.
EnginePlaces current_engine_places();

// `tavo` in each place, in search order, each distinct path once.
std::vector<std::filesystem::path> engine_candidates(const EnginePlaces& places);

// The first candidate that is a regular file (links followed; the execute
// bit is not tested), or the "not found" message naming ~/.tavo/bin.
Result<std::filesystem::path> find_serve_engine(const EnginePlaces& places);

// Where an engine that the desktop may stop can live. Whether the paths
// exist plays no part.
std::vector<std::filesystem::path> allowed_sidecar_paths();

// `vorlix` beside the desktop executable when it is a regular file.
std::optional<std::filesystem::path> bundled_vorlix(const std::filesystem::path& desktop_executable);

}  // namespace tavo::engine
