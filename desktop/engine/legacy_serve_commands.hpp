#pragma once
// The older interface's engine commands. Starting and retiring may wait for
// seconds, so they run on the blocking pool; the two reads answer at once.
#include "commands/command.hpp"

namespace tavo::engine {

CommandOutcome start_serve_command(const CommandContext& ctx, const Json& args);
CommandOutcome read_discovery_command(const CommandContext& ctx, const Json& args);
CommandOutcome read_serve_log_command(const CommandContext& ctx, const Json& args);
CommandOutcome terminate_legacy_serve_command(const CommandContext& ctx, const Json& args);

}  // namespace tavo::engine
