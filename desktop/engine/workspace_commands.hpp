#pragma once
// The front-end commands of Workspace engine supervision.
#include "commands/command.hpp"
#include "engine/workspace_start.hpp"

namespace tavo::engine {

// Answers "workspace", "legacy" or "lab" from the build's identifier and
// TAVO_DESKTOP_LEGACY_ENTRY.
CommandOutcome workspace_entry_mode_command(const CommandContext& ctx, const Json& args);

// Runs connect_or_start_workspace on the blocking pool and waits for it;
// a confirmed connection is remembered for the media code before it is
// answered.
CommandOutcome workspace_connection_command(const CommandContext& ctx, const Json& args,
                                            const WorkspaceStartOptions& options = {});

}  // namespace tavo::engine
