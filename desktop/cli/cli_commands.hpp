#pragma once
// The command-line tool's commands. Each runs its file and process work on
// the blocking pool: hashing and copying a tool of up to 512 MiB, or waiting
// on a login shell, must not stall the window.
#include "commands/command.hpp"

namespace tavo::cli {

CommandOutcome inspect_command_line_tavo_command(const CommandContext& context, const Json& args);
CommandOutcome install_command_line_tavo_command(const CommandContext& context, const Json& args);
CommandOutcome synchronize_command_line_tavo_command(const CommandContext& context, const Json& args);
CommandOutcome inspect_terminal_tavo_command(const CommandContext& context, const Json& args);

}  // namespace tavo::cli
