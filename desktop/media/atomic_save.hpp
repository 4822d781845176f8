#pragma once
// Writing a file where the user chose, and nowhere else: never into a
// refused directory, through a link, or into a directory swapped between
// the checks and the write.
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.hpp"

namespace tavo::media {

// Seams for tests: a race injected at the two windows that the identity
// checks guard, and the clock that names the staging file.
struct SaveHooks {
  // After the directory's lstat, before it is opened.
  std::function<void()> before_directory_open;
  // After the staging file is written and flushed, before its identity check.
  std::function<void()> before_rename;
  std::function<std::chrono::system_clock::time_point()> now;
};

// An absolute path with no refused component, one of `extensions` (ASCII
// case ignored), and nothing or a regular file at it.
bool safe_destination(const std::filesystem::path& path, const std::vector<std::string>& extensions);

// Checks the destination again at its canonical place, pins that directory
// and saves through `save_in_directory`.
Status atomic_save(const std::filesystem::path& destination, std::string_view bytes,
                   const std::vector<std::string>& extensions, const SaveHooks& hooks = {});

// Writes ".tavo-download-<pid>-<ns>.part" in the pinned directory with mode
// 0600, flushes it and renames it over `name`; removes it on failure.
Status save_in_directory(int directory, std::string_view name, std::string_view bytes, const SaveHooks& hooks = {});

// A single-link regular file whose canonical path is the path itself.
bool file_path_still_regular(const std::filesystem::path& path);

}  // namespace tavo::media
