#pragma once
// The command that sends a reviewed crash report and, once the intake has
// received it, removes the pending report it was built from.
#include "commands/command.hpp"
#include "crash/crash_intake.hpp"

namespace tavo::crash {

// Runs as a task on the asynchronous runtime.
CommandOutcome submit_crash_report_command(const CommandContext& context, const Json& args);

// The same with a given intake (tests).
CommandOutcome submit_crash_report_to(const IntakeOptions& intake, const CommandContext& context, const Json& args);

}  // namespace tavo::crash
