#pragma once
// Routes a front-end call to its handler, on the main thread or as a task.
#include <string>
#include <string_view>

#include "commands/command.hpp"

namespace tavo::shell {

// True when the name is one of ours: the handler has answered, or its task
// has started. False for any other name, with nothing answered.
bool dispatch_command(CommandCall call);

}  // namespace tavo::shell
