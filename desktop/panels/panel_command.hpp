#pragma once
// The start_panel command: decodes its arguments and runs the launch on the
// blocking pool, so the window keeps answering for its up to 20 s.
#include "commands/command.hpp"

namespace tavo::panels {

CommandOutcome start_panel_command(const CommandContext& context, const Json& args);

}  // namespace tavo::panels
