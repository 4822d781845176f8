/*
 * Answers four commands about installed Tavo tools by running their work as blocking jobs and
 * turning the result into JSON. Three of them share tool_command and differ only in the work
 * function they pass; run_tool_work then finds the executable and the data directory inside the
 * job. The terminal inspection finds the home directory first and gives its job copies of the
 * paths. On both routes a job that yields no result becomes an error of its own.
 */
#include "cli/cli_commands.hpp"

#include "cli/cli_tool.hpp"
#include "cli/terminal_probe.hpp"
#include "common/blocking_job.hpp"
#include "common/home.hpp"
#include "engine/sidecar_path.hpp"

namespace tavo::cli {
namespace {

using ToolWork = Result<CommandLineTavoStatus> (*)(const std::filesystem::path&, const std::filesystem::path&);

Json to_json(const CommandLineTavoStatus& status) {
  Json out = Json::object();
  out["path"] = status.path;
  out["bundledVersion"] = status.bundled_version;
  out["available"] = status.available;
  out["installed"] = status.installed;
  out["current"] = status.current;
  out["managed"] = status.managed;
  out["blocked"] = status.blocked;
  return out;
}

// A missing path or version is sent as null, so both keys are present in each answer.
Json to_json(const TerminalTavoStatus& status) {
  Json out = Json::object();
  out["path"] = status.path ? Json(*status.path) : Json(nullptr);
  out["version"] = status.version ? Json(*status.version) : Json(nullptr);
  out["usesManagedCli"] = status.uses_managed_cli;
  out["pathSource"] = status.path_source;
  return out;
}

Result<CommandLineTavoStatus> run_tool_work(ToolWork work) {
  auto executable = engine::desktop_executable_path();
  if (!executable) return fail("resolve Tavo Desktop executable: " + executable.error());
  auto home = user_home();
  if (!home) return std::move(home).take_error();
  return work(*executable, *home / ".tavo");
}

// Two layers can fail: an empty status means the job gave no result, while a status holding an
// error carries the message from run_tool_work.
CommandOutcome tool_command(const CommandContext& context, ToolWork work) {
  auto status = await_blocking<Result<CommandLineTavoStatus>>(context.runtime, [work] { return run_tool_work(work); });
  if (!status) return fail("command-line Tavo work could not finish");
  if (!status->ok()) return std::move(*status).take_error();
  return to_json(status->value());
}

// The status function reports trouble through its fields and returns no Result, so this wrapper
// gives it the signature ToolWork needs.
Result<CommandLineTavoStatus> status_of(const std::filesystem::path& executable, const std::filesystem::path& data) {
  return command_line_tavo_status_at(executable, data);
}

}  // namespace

CommandOutcome inspect_command_line_tavo_command(const CommandContext& context, const Json&) {
  return tool_command(context, status_of);
}

CommandOutcome install_command_line_tavo_command(const CommandContext& context, const Json&) {
  return tool_command(context, install_command_line_tavo_at);
}

CommandOutcome synchronize_command_line_tavo_command(const CommandContext& context, const Json&) {
  return tool_command(context, synchronize_command_line_tavo_at);
}

CommandOutcome inspect_terminal_tavo_command(const CommandContext& context, const Json&) {
  auto home = user_home();
  if (!home) return std::move(home).take_error();
  const auto managed = managed_cli_path(*home / ".tavo");
  auto status =
      await_blocking<TerminalTavoStatus>(context.runtime, [home = *home, managed] { return inspect(home, managed); });
  if (!status) return fail("terminal CLI inspection could not finish");
  return to_json(*status);
}

}  // namespace tavo::cli
