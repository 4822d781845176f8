/*
 * Answers two front-end commands as JSON: which entry mode applies, and how to reach the Workspace
 * engine. The second may have to wait for an engine to come up, so that work runs on the blocking
 * pool, and its port and token are stored before the answer is built.
 */
#include "engine/workspace_commands.hpp"

#include <cstdlib>

#include "commands/command_args.hpp"
#include "engine/blocking_call.hpp"
#include "engine/engine_connection.hpp"
#include "engine/entry_mode.hpp"

namespace tavo::engine {
namespace {

constexpr const char* worker_unavailable = "Workspace startup worker unavailable";

}  // namespace

CommandOutcome workspace_entry_mode_command(const CommandContext& ctx, const Json&) {
  const std::string identifier = ctx.app != nullptr ? ctx.app->identifier() : std::string();
  auto mode = workspace_entry_mode(identifier, std::getenv("TAVO_DESKTOP_LEGACY_ENTRY"));
  if (!mode) return std::move(mode).take_error();
  return Json(*mode);
}

CommandOutcome workspace_connection_command(const CommandContext& ctx, const Json& args,
                                            const WorkspaceStartOptions& options) {
  auto locale = CommandArgs("workspace_connection", args).optional<std::string>("clientLocale");
  if (!locale) return std::move(locale).take_error();
  // The lambda holds its own copies of the locale and the options, so it does not lean on this
  // function's references while it runs on another thread.
  auto outcome = engine::on_blocking_pool<WorkspaceDevConnection>(
      ctx.runtime, [client_locale = *locale, options] { return connect_or_start_workspace(client_locale, options); },
      worker_unavailable);
  if (!outcome) return std::move(outcome).take_error();
  const WorkspaceDevConnection& connection = outcome.value();
  remember(connection.port, connection.token);
  return to_json(connection);
}

}  // namespace tavo::engine
