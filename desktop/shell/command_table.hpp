#pragma once
// Every command the front end may call, in one table.
#include <span>

#include "commands/command.hpp"

namespace tavo::shell {

// The 35 commands. Each handler decodes its own arguments before it acts.
std::span<const CommandSpec> command_table();

// Set once the page has said it is up; nothing reads it yet.
bool renderer_started();

}  // namespace tavo::shell
