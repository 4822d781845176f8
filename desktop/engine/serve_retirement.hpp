#pragma once
// Stopping the older engine that a discovery record names, only once its
// executable proves it is one of ours, and removing the record only when
// nobody rewrote it meanwhile.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include "common/result.hpp"

namespace tavo::engine {

inline constexpr std::chrono::milliseconds serve_stop_window{5000};
inline constexpr std::chrono::milliseconds serve_stop_poll{50};

struct RetirementSteps {
  std::function<bool(uint32_t)> alive;
  std::function<Status(uint32_t)> terminate;
  std::chrono::milliseconds stop_window = serve_stop_window;
  std::chrono::milliseconds poll = serve_stop_poll;
};

// `process_is_alive` and `terminate_verified_legacy_process` with the real
// time limits.
RetirementSteps default_retirement_steps();

// Reads the record; refuses a pid other than `expected` (when given);
// terminates a live recorded process and waits for it to go; then removes
// the record when it still holds the text first read.
Status retire_discovered_serve_at(const std::filesystem::path& record, std::optional<uint32_t> expected,
                                  const RetirementSteps& steps = default_retirement_steps());

// SIGTERM to the process alone, and only when /proc/<pid>/exe is one of
// `allowed_sidecar_paths`.
Status terminate_verified_legacy_process(uint32_t pid);

}  // namespace tavo::engine
