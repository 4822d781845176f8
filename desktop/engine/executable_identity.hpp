#pragma once
// Whether a running process is one of our engines: the executable the kernel
// names for it, compared with an engine path the way the desktop trusts.
#include <cstdint>
#include <filesystem>
#include <string>

#include "common/result.hpp"

namespace tavo::engine {

// The path as UTF-8 text (invalid bytes become U+FFFD), without the
// " (deleted)" the kernel appends to a replaced executable, with
// backslashes turned into slashes.
std::string normalized_process_path(const std::filesystem::path& path);

// The same normalised text, else the same normalised canonical path; a path
// that cannot be canonicalised matches nothing by the second test.
bool same_executable_path(const std::filesystem::path& a, const std::filesystem::path& b);

// The target of /proc/<pid>/exe as the kernel gives it; the error is the
// system's text.
Result<std::filesystem::path> process_executable(uint32_t pid);

}  // namespace tavo::engine
