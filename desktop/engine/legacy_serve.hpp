#pragma once
// The older interface's single engine: `tavo serve --port <port>`, found,
// started after any earlier one is retired, read back through its discovery
// record ~/.tavo/serve.json and its log ~/.tavo/serve.log, and retired on
// request.
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "common/result.hpp"
#include "engine/serve_port.hpp"
#include "engine/serve_retirement.hpp"

namespace tavo::engine {

// Serialises starts and retirements: they run off the main thread, and two
// at once would each retire or start an engine the other relies on.
extern std::mutex LEGACY_SERVE_LOCK;

struct StartServeOptions {
  // None: the running executable.
  std::optional<std::filesystem::path> desktop_executable;
  uint16_t preferred_port = preferred_serve_port;
  RetirementSteps retirement = default_retirement_steps();
};

// <home>/.tavo/serve.json, or the message of `user_home`.
Result<std::filesystem::path> discovery_path();

// Answers the started engine's pid. May block for the retirement of an
// earlier engine (up to its stop window).
Result<uint32_t> start_serve(const StartServeOptions& options = {});

// The record's text while the process it names is alive.
std::optional<std::string> read_discovery();

// The log's last 40 lines, or "".
std::string read_serve_log();

// Retires the engine the record names when its pid is `expected_pid`.
Status terminate_legacy_serve(uint32_t expected_pid, const RetirementSteps& steps = default_retirement_steps());

}  // namespace tavo::engine
