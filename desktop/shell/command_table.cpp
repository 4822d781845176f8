/*
 * Binds each command name to a handler and to the place it runs. The dispatcher searches the table
 * by name, runs Main entries before it returns, and hands Task entries to the runtime with the
 * context's window set to null. A handler that needs its calling window therefore has to be a Main
 * entry. Handlers report failure through their outcome, and the few defined here give short or
 * fixed answers.
 */
#include "shell/command_table.hpp"

#include <array>
#include <atomic>
#include <cstdlib>
#include <string>

#include "cli/cli_commands.hpp"
#include "commands/app_state.hpp"
#include "commands/command_args.hpp"
#include "common/versions.hpp"
#include "crash/pending_report.hpp"
#include "crash/submit_command.hpp"
#include "crash/update_restart.hpp"
#include "engine/legacy_serve_commands.hpp"
#include "engine/workspace_commands.hpp"
#include "media/media_commands.hpp"
#include "panels/panel_command.hpp"
#include "shell/window_geometry.hpp"
#include "update/check_update_command.hpp"

namespace tavo::shell {
namespace {

// Goes from false to true once and is never reset, so it stays true if the page loads again. It is
// atomic so that renderer_started may be called from any thread.
std::atomic<bool> renderer_ready_seen{false};

// A handler that takes no JSON arguments.
CommandSpec simple(std::string_view name, RunsOn runs_on, CommandOutcome (*run)(const CommandContext&)) {
  // The lambda captures the function pointer by value and drops the JSON, so arguments sent to
  // such a command are ignored rather than refused.
  return {name, runs_on, [run](const CommandContext& ctx, const Json&) { return run(ctx); }};
}

CommandOutcome renderer_ready([[maybe_unused]] const CommandContext& ctx) {
  renderer_ready_seen.store(true);
#ifdef TAVO_TEST_BUILD
  // Start-up benchmarks end the run here; the exit waits for this answer.
  if (ctx.app != nullptr && std::getenv("TAVO_TEST_EXIT_AFTER_RENDERER_READY") != nullptr) ctx.app->request_exit();
#endif
  return Json(nullptr);
}

CommandOutcome set_badge(const CommandContext& ctx, const Json& args) {
  // Decoded before the app and window checks, so a bad count is answered with an error even when
  // there is no badge to set.
  auto count = CommandArgs("set_badge", args).optional<int64_t>("count");
  if (!count) return std::move(count).take_error();
  if (ctx.app == nullptr) return Json(nullptr);
  // The badge goes through "main" whichever window made the call. Without that window the command
  // still succeeds with null.
  if (WindowPort* main = ctx.app->window("main")) {
    // A badge is a hint; a desktop that cannot show one is not an error.
    (void)ctx.app->set_badge(*main, *count, ctx.app->package_name() + ".desktop");
  }
  return Json(nullptr);
}

CommandOutcome ensure_extension_width(const CommandContext& ctx) {
  // The window is null for tasks, which is why the table lists this command as Main; the check
  // covers any other context without a window.
  if (ctx.window == nullptr) return fail("Command ensure_extension_window_width needs a calling window");
  auto changed = ensure_extension_window_width(*ctx.window);
  if (!changed) return std::move(changed).take_error();
  return Json(*changed);
}

CommandOutcome desktop_update_info(const CommandContext&) {
  Json info = Json::object();
  info["arch"] = "x86_64";
  // The flag is stored by setup_app during startup. When it is true the answer holds
  // "local-candidate" and isolatedCandidate true, otherwise "stable" and false, so the two fields
  // have to be kept in step.
  info["channel"] = LOCAL_CANDIDATE_ISOLATION.load() ? "local-candidate" : "stable";
  info["desktop"] = std::string(desktop_version);
  info["engine"] = std::string(engine_version());
  info["isolatedCandidate"] = LOCAL_CANDIDATE_ISOLATION.load();
  return info;
}

// Keeps a command known while giving it nothing to say: the page gets null, whereas a name absent
// from the table makes dispatch_command return false with no reply.
CommandOutcome null_answer(const CommandContext&) { return Json(nullptr); }

// This desktop keeps no update files of its own, so there is never anything
// to report or remove.
CommandOutcome update_storage_status(const CommandContext&) {
  // The inspect and clean commands share this answer, so both return the same set of keys. The
  // uint64_t zeros make the counts unsigned JSON integers.
  Json status = Json::object();
  status["supported"] = false;
  status["directory"] = "";
  status["managedEntries"] = uint64_t{0};
  status["managedBytes"] = uint64_t{0};
  status["protectedEntries"] = uint64_t{0};
  status["removedEntries"] = uint64_t{0};
  status["reclaimedBytes"] = uint64_t{0};
  status["failedEntries"] = uint64_t{0};
  status["scanComplete"] = true;
  return status;
}

// Stays in the table so that callers receive this message as an ordinary command failure, not the
// unanswered false given for unknown names.
CommandOutcome workspace_dev_connection(const CommandContext&) {
  return fail("Workspace Dev is unavailable in release builds");
}

// The size 35 is repeated in command_table and has to change together with the list; a 36th entry
// does not compile against it. Names are not checked for duplicates, and find_command takes the
// first match, so a later entry with the same name would never run.
std::array<CommandSpec, 35> build_table() {
  using enum RunsOn;
  // A Main handler holds up the event loop until it returns, so slow work belongs in a Task entry,
  // provided it can do without the window.
  return {{
      {"get_home", Main, media::get_home_command},
      {"set_badge", Main, set_badge},
      {"start_serve", Task, engine::start_serve_command},
      {"start_panel", Task, panels::start_panel_command},
      {"read_discovery", Main, engine::read_discovery_command},
      {"read_serve_log", Main, engine::read_serve_log_command},
      simple("renderer_ready", Main, renderer_ready),
      {"write_temp_image", Main, media::write_temp_image_command},
      {"workspace_file_open", Task, media::workspace_file_open_command},
      simple("desktop_update_info", Main, desktop_update_info),
      {"submit_crash_report", Task, crash::submit_crash_report_command},
      {"workspace_entry_mode", Main, engine::workspace_entry_mode_command},
      {"workspace_connection", Task,
       [](const CommandContext& ctx, const Json& args) { return engine::workspace_connection_command(ctx, args); }},
      {"restart_after_update", Main, crash::restart_after_update_command},
      {"desktop_check_update", Task, update::desktop_check_update_command},
      {"pending_crash_report", Main, crash::pending_crash_report_command},
      {"inspect_terminal_tavo", Task, cli::inspect_terminal_tavo_command},
      {"workspace_media_reveal", Task, media::workspace_media_reveal_command},
      {"terminate_legacy_serve", Task, engine::terminate_legacy_serve_command},
      simple("desktop_updater_target", Main, null_answer),
      {"read_presentation_image", Main, media::read_presentation_image_command},
      {"record_renderer_failure", Main, crash::record_renderer_failure_command},
      simple("workspace_dev_connection", Main, workspace_dev_connection),
      {"workspace_media_download", Task, media::workspace_media_download_command},
      {"inspect_command_line_tavo", Task, cli::inspect_command_line_tavo_command},
      {"install_command_line_tavo", Task, cli::install_command_line_tavo_command},
      {"classify_attachment_paths", Main, media::classify_attachment_paths_command},
      {"take_update_restart_marker", Main, crash::take_update_restart_marker_command},
      {"desktop_restart_for_update", Main, crash::desktop_restart_for_update_command},
      simple("clean_desktop_update_storage", Main, update_storage_status),
      {"discard_pending_crash_report", Main, crash::discard_pending_crash_report_command},
      {"workspace_export_conversation", Task, media::workspace_export_conversation_command},
      {"synchronize_command_line_tavo", Task, cli::synchronize_command_line_tavo_command},
      simple("ensure_extension_window_width", Main, ensure_extension_width),
      simple("inspect_desktop_update_storage", Main, update_storage_status),
  }};
}

}  // namespace

std::span<const CommandSpec> command_table() {
  // Built once, on the first call, and thread-safe by the language's rules for local statics.
  // Running tasks hold pointers to its entries, so the table must not be rebuilt or moved
  // afterwards.
  static const std::array<CommandSpec, 35> table = build_table();
  return table;
}

bool renderer_started() { return renderer_ready_seen.load(); }

}  // namespace tavo::shell
