#pragma once
// Starting the Workspace Core process: its executable, its emptied
// environment, null standard streams and a process group of its own.
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/result.hpp"

namespace tavo::engine {

// "NAME=value" entries in the order the engine receives them.
Result<std::vector<std::string>> workspace_core_environment(const std::filesystem::path& root, const std::string& tag);

// The engine this desktop starts and trusts: `sidecar`, else `tavo` beside
// the desktop executable.
Result<std::filesystem::path> workspace_engine_path(const std::optional<std::filesystem::path>& sidecar);

// Launches `<sidecar> workspace serve --root <root> --port 0` and answers the
// child's pid. `sidecar` none means `tavo` beside the desktop executable.
Result<pid_t> launch_workspace_core(const std::filesystem::path& root, const std::string& tag,
                                    const std::optional<std::filesystem::path>& sidecar);

}  // namespace tavo::engine
