/*
 * Turns JSON arguments into a PanelRequest and answers with the panel's URL as a JSON string. The
 * first argument that fails to decode ends the call before a launch is queued.
 */
#include "panels/panel_command.hpp"

#include "commands/command_args.hpp"
#include "common/blocking_job.hpp"
#include "panels/panel_launch.hpp"

namespace tavo::panels {

CommandOutcome start_panel_command(const CommandContext& context, const Json& args) {
  const CommandArgs decoded("start_panel", args);
  auto command = decoded.required<std::string>("command");
  if (!command) return std::move(command).take_error();
  auto arguments = decoded.required<std::vector<std::string>>("args");
  if (!arguments) return std::move(arguments).take_error();
  auto cwd = decoded.optional<std::string>("cwd");
  if (!cwd) return std::move(cwd).take_error();
  auto hint = decoded.optional<uint16_t>("portHint");
  if (!hint) return std::move(hint).take_error();

  PanelRequest request{*command, *arguments, *cwd, *hint};
  auto url =
      await_blocking<Result<std::string>>(context.runtime, [request] { return start_panel(request, owned_panels()); });
  // Failure has two layers: an empty url means the job gave no result, while a failed Result
  // inside it carries start_panel's own error.
  if (!url) return fail("start panel command: the launch could not finish");
  if (!url->ok()) return std::move(*url).take_error();
  return Json(url->value());
}

}  // namespace tavo::panels
