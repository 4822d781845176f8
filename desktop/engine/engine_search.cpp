/*
 * Gathers the places where an engine may live, turns them into an ordered list of paths and picks
 * the first that is a regular file. The bundled sidecar comes first, then the home directory, then
 * PATH. Searching and listing both go through engine_candidates, which keeps their places the
 * same.
 */
#include "engine/engine_search.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "common/home.hpp"
#include "common/path_components.hpp"
#include "engine/sidecar_path.hpp"

namespace tavo::engine {
namespace {

bool is_regular_file_following_links(const std::filesystem::path& path) {
  // A failing stat, as for a dangling link, counts as no file, so the search moves on to the next
  // candidate.
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::filesystem::path> beside(const std::filesystem::path& executable, const char* name) {
  auto sidecar = bundled_sidecar_path(executable);
  if (!sidecar) return std::nullopt;
  // Only the file name is swapped, so the directory is the one bundled_sidecar_path chose.
  sidecar->replace_filename(name);
  return sidecar;
}

std::filesystem::path installed_bin(const std::filesystem::path& home) { return home / ".tavo" / "bin"; }

}  // namespace

std::vector<std::filesystem::path> absolute_path_entries(const char* path_value) {
  std::vector<std::filesystem::path> entries;
  if (path_value == nullptr) return entries;
  std::string_view rest(path_value);
  // The limit is on kept entries: `/usr/bin::bin:/opt/x` has four parts but adds two.
  while (entries.size() < engine_path_entry_limit) {
    const auto colon = rest.find(':');
    // With no colon left, substr takes the whole remainder, so the last entry is still handled
    // before the loop ends.
    const std::string_view entry = rest.substr(0, colon);
    if (!entry.empty() && entry.front() == '/') entries.emplace_back(std::string(entry));
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return entries;
}

EnginePlaces current_engine_places() {
  EnginePlaces places;
  if (auto executable = desktop_executable_path()) places.desktop_executable = *executable;
  if (auto home = user_home()) places.home = *home;
  places.path_entries = absolute_path_entries(std::getenv("PATH"));
  return places;
}

std::vector<std::filesystem::path> engine_candidates(const EnginePlaces& places) {
  std::vector<std::filesystem::path> candidates;
  auto add = [&](std::filesystem::path path) {
    // A linear search keeps the search order. Paths are compared as written, without reading the
    // disk, so two links to one file both stay.
    if (std::find(candidates.begin(), candidates.end(), path) == candidates.end())
      candidates.push_back(std::move(path));
  };
  if (places.desktop_executable) {
    if (auto sidecar = bundled_sidecar_path(*places.desktop_executable)) add(*sidecar);
  }
  if (places.home) add(installed_bin(*places.home) / "tavo");
  for (const auto& entry : places.path_entries) add(entry / "tavo");
  return candidates;
}

Result<std::filesystem::path> find_serve_engine(const EnginePlaces& places) {
  for (const auto& candidate : engine_candidates(places)) {
    if (is_regular_file_following_links(candidate)) return candidate;
  }
  // Without a known home the message still names the usual place in shorthand.
  const std::string bin = places.home ? installed_bin(*places.home).string() : std::string("~/.tavo/bin");
  return fail("`tavo` not found \u2014 no bundled sidecar, " + bin + " or absolute PATH entry contains it");
}

std::vector<std::filesystem::path> allowed_sidecar_paths() { return engine_candidates(current_engine_places()); }

std::optional<std::filesystem::path> bundled_vorlix(const std::filesystem::path& desktop_executable) {
  auto vorlix = beside(desktop_executable, "vorlix");
  if (!vorlix || !is_regular_file_following_links(*vorlix)) return std::nullopt;
  return vorlix;
}

}  // namespace tavo::engine
