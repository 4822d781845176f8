#pragma once
// The front end's update check on the "stable" channel.
#include "commands/command.hpp"

namespace tavo::update {

// Null when no newer release exists; otherwise the update description, the
// update itself held in the calling webview's resource table under `rid`.
CommandOutcome desktop_check_update_command(const CommandContext& ctx, const Json& args);

}  // namespace tavo::update
