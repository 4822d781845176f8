#pragma once
// Launching `tavo serve --port <port>` with its output in the log.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/result.hpp"

namespace tavo::engine {

struct ServeLaunch {
  std::filesystem::path engine;
  uint16_t port = 0;
  std::filesystem::path log;
  // `vorlix` beside the desktop executable, when there is one.
  std::optional<std::filesystem::path> vorlix;
};

// The desktop's environment (`environ`-style, null-terminated) with
// TAVO_DESKTOP_SIDECAR=1, TAVO_VORLIX_PATH when `vorlix` is given, and
// without TAVO_CODE_RUNTIME_PATH.
std::vector<std::string> serve_environment(const char* const* environment,
                                           const std::optional<std::filesystem::path>& vorlix);

// Creates the log's directory owner-only when missing, truncates the log,
// starts the engine in a process group of its own with standard input from
// the null device, and leaves one detached thread to reap it. Answers its pid.
Result<pid_t> spawn_serve_process(const ServeLaunch& launch);

}  // namespace tavo::engine
