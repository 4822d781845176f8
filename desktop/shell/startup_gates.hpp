#pragma once
// Start-up steps that run before GTK: they decide, from the configuration
// and the command line alone, whether the application starts at all.
#include <optional>
#include <string>
#include <vector>

#include "config/app_config.hpp"

namespace tavo::shell {

inline constexpr const char* endpoint_smoke_switch = "--tavo-release-updater-endpoint-smoke";

struct GateOutcome {
  int status = 0;
  std::string out;  // written to standard output
  std::string err;  // written to standard error
};

// Builds the context on a thread with an 8 MiB stack.
Result<AppConfig> build_context_on_large_stack();

// Steps 2 to 5: none when start-up goes on (with the updater endpoints
// rewritten in `config`), else how the process ends.
std::optional<GateOutcome> apply_startup_gates(AppConfig& config, const std::vector<std::string>& args);

// Start-up checks of a redesign-candidate build; a message when it must not start.
Status redesign_candidate_gate();

}  // namespace tavo::shell
