/*
 * Turns the engine functions into command handlers that take and answer JSON. Starting and
 * terminating hand a lambda to the blocking pool and pass on its error, while the two reads run
 * directly in the calling thread.
 */
#include "engine/legacy_serve_commands.hpp"

#include "commands/command_args.hpp"
#include "engine/blocking_call.hpp"
#include "engine/legacy_serve.hpp"

namespace tavo::engine {
namespace {

constexpr const char* worker_unavailable = "Tavo engine worker unavailable";

}  // namespace

CommandOutcome start_serve_command(const CommandContext& ctx, const Json&) {
  auto pid = on_blocking_pool<uint32_t>(
      ctx.runtime, [] { return start_serve(); }, worker_unavailable);
  if (!pid) return std::move(pid).take_error();
  return Json(*pid);
}

CommandOutcome read_discovery_command(const CommandContext&, const Json&) {
  auto text = read_discovery();
  // Null tells the caller there is no live engine with a readable record; the log command answers
  // "" instead.
  if (!text) return Json(nullptr);
  return Json(std::move(*text));
}

CommandOutcome read_serve_log_command(const CommandContext&, const Json&) { return Json(read_serve_log()); }

CommandOutcome terminate_legacy_serve_command(const CommandContext& ctx, const Json& args) {
  // Checked before any work is handed over, so a bad argument never waits for the engine lock.
  auto expected = CommandArgs("terminate_legacy_serve", args).required<uint32_t>("expectedPid");
  if (!expected) return std::move(expected).take_error();
  auto stopped = on_blocking_pool<bool>(
      ctx.runtime,
      [pid = *expected]() -> Result<bool> {
        // The bool only gives the pool call a value to carry; success reaches the caller as null.
        if (auto retired = terminate_legacy_serve(pid); !retired) return std::move(retired).take_error();
        return true;
      },
      worker_unavailable);
  if (!stopped) return std::move(stopped).take_error();
  return Json(nullptr);
}

}  // namespace tavo::engine
