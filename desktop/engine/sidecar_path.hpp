#pragma once
// The engine executable shipped beside the desktop executable.
#include <filesystem>
#include <optional>

#include "common/result.hpp"

namespace tavo::engine {

// The running desktop executable, from /proc/self/exe.
Result<std::filesystem::path> desktop_executable_path();

// `tavo` in the executable's directory; none when the path has no parent.
std::optional<std::filesystem::path> bundled_sidecar_path(const std::filesystem::path& executable);

}  // namespace tavo::engine
