// Running tasks: the scenario marks sample conversations busy, and
// `session.interrupt` ends the task, telling every socket it stopped.
#include "base/random_ids.hpp"
#include "jsonrpc/rpc_errors.hpp"
#include "jsonrpc/rpc_params.hpp"
#include "legacy/method_families.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

json interrupt(const LegacyCall& call) {
  LegacySession* session = call.engine.state.session(string_param(call.params, "sessionId"));
  if (!session) fail(kInvalidParams, "Unknown session");
  optional_string_param(call.params, "commandId");
  // An idle conversation answers the same empty object but sends no events, so a repeated
  // interrupt changes nothing.
  if (session->task_state.empty()) return json::object();
  session->task_state = "interrupted";
  ++session->task_sequence;
  json stopped = task_state_of(*session);
  stopped["phase"] = "stopped";
  call.engine.announce("event.task_state", stopped);
  call.engine.announce(
      "event.turn_end",
      {{"sessionId", session->id}, {"turnId", session->turn_id}, {"error", "interrupted"}, {"status", "interrupted"}});
  // Cleared last, since the record above is built while the state reads "interrupted". Once it is
  // empty, the steps the turn runner had scheduled for this turn do nothing.
  session->task_state.clear();
  return json::object();
}

}  // namespace

void mark_busy_sessions(LegacyState& state, const std::vector<BusyScript>& busy) {
  for (const auto& script : busy) {
    for (auto& session : state.sessions) {
      // Matched by title: each conversation with that title is marked, an unknown title marks
      // none, and a later script for the same title wins.
      if (session.title != script.title) continue;
      session.task_state = script.state;
      session.turn_id = random_uuid();
      // An interrupt raises this to 2 before it builds its record.
      session.task_sequence = 1;
    }
  }
}

bool has_busy_session(const LegacyState& state) {
  for (const auto& session : state.sessions) {
    if (!session.task_state.empty()) return true;
  }
  return false;
}

void add_task_methods(LegacyMethodTable& table) { table["session.interrupt"] = interrupt; }

}  // namespace tavo::fake_engine
