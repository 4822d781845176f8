#include "engine/workspace_commands.hpp"

#include <cstdlib>
#include <future>
#include <memory>

#include "engine/entry_mode.hpp"
#include "media/engine_connection.hpp"
#include "shell/command_args.hpp"

namespace tavo {
namespace {

constexpr const char* worker_unavailable = "Workspace startup worker unavailable";

using StartResult = Result<WorkspaceDevConnection>;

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
  if (ctx.runtime == nullptr) return fail(worker_unavailable);

  // Only the job holds the promise: a job the pool drops unrun breaks it,
  // which reads as an unavailable worker rather than a wait for ever.
  auto promise = std::make_shared<std::promise<StartResult>>();
  auto answer = promise->get_future();
  try {
    ctx.runtime->spawn_blocking([promise = std::move(promise), client_locale = *locale, options] {
      try {
        promise->set_value(connect_or_start_workspace(client_locale, options));
      } catch (...) {
        promise->set_exception(std::current_exception());
      }
    });
  } catch (...) {
    return fail(worker_unavailable);
  }

  std::optional<StartResult> outcome;
  try {
    outcome.emplace(answer.get());
  } catch (...) {
    return fail(worker_unavailable);
  }
  if (!outcome->ok()) return std::move(*outcome).take_error();
  const WorkspaceDevConnection& connection = outcome->value();
  remember(connection.port, connection.token);
  return to_json(connection);
}

}  // namespace tavo
