/*
 * Plays a scripted turn on main loop timers. `start_turn` records the message, marks the session
 * running and schedules a start notice, one step per scripted event and a closing step. Each step
 * looks the session up again and does nothing if that turn no longer runs. The closing step adds
 * the reply to the history and makes the session idle.
 */
#include "legacy/turn_runner.hpp"

#include "base/iso_time.hpp"
#include "base/main_loop_timer.hpp"
#include "base/random_ids.hpp"
#include "legacy/method_families.hpp"
#include "legacy/office_records.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

// The session while it still runs `turn_id`; a later turn or a stop ends
// what an earlier turn had scheduled.
LegacySession* running(LegacyEngine& engine, const std::string& session_id, const std::string& turn_id) {
  LegacySession* session = engine.state.session(session_id);
  // The three tests cover a deleted session, a newer turn, and a turn that was interrupted or
  // finished, which keeps its `turn_id` but has an empty state.
  if (!session || session->turn_id != turn_id || session->task_state.empty()) return nullptr;
  return session;
}

std::string joined_text(const json& events) {
  std::string reply;
  for (const auto& event : events) {
    if (event["method"] == "event.text") reply += event.value("params", json::object()).value("delta", "");
  }
  return reply;
}

void stream_event(LegacyEngine& engine, const LegacySession& session, const json& event) {
  // A copy, so the ids filled in below stay out of the script, which later turns stream again.
  json params = event.value("params", json::object());
  // Delegated work names its own session and turn.
  if (!params.contains("sessionId")) params["sessionId"] = session.id;
  if (!params.contains("turnId")) params["turnId"] = session.turn_id;
  // A script cannot know the conversation's id in advance.
  if (params.contains("parentSessionId") && params["parentSessionId"] == true) params["parentSessionId"] = session.id;
  const std::string method = event["method"];
  if (method == "approval.request" && params.contains("approvalId") && params["approvalId"].is_string()) {
    engine.state.approvals[params["approvalId"]] = params;
  }
  record_delegated_request(engine.state, method, params);
  engine.emit(method, params);
}

void finish_turn(LegacyEngine& engine, LegacySession& session) {
  const auto& script = engine.scenario.turn;
  json end = {{"sessionId", session.id},
              {"turnId", session.turn_id},
              {"reply", joined_text(script.events)},
              {"usage", {{"input", 1200}, {"output", 80}, {"requests", 1}}},
              {"ctx", {{"pct", 12}, {"lastInput", 1200}, {"window", 10000}}},
              {"status", "completed"}};
  // Patched before the outcome and the reply are read, so a scripted error makes the task
  // "blocked" and a scripted reply is the one that enters the history.
  end.merge_patch(script.end_patch);
  const bool failed = end.contains("error") && !end["error"].is_null();
  engine.emit("event.task_state", next_task_state(session, failed ? "blocked" : "completed"));
  session.task_state.clear();
  if (end["reply"].is_string() && !end["reply"].get<std::string>().empty()) {
    session.history.push_back({{"role", "assistant"}, {"text", end["reply"]}});
  }
  write_turn_deck(engine, session.id);
  engine.emit("event.turn_end", end);
}

}  // namespace

json next_task_state(LegacySession& session, const std::string& state) {
  // The new state is swapped in just while the record is built, then put back, but the counter
  // keeps its step. From "running" at 4, asking for "completed" gives a record numbered 5 and
  // leaves the session "running".
  const std::string kept = session.task_state;
  session.task_state = state;
  ++session.task_sequence;
  json record = task_state_of(session);
  session.task_state = kept;
  return record;
}

std::string start_turn(LegacyEngine& engine, LegacySession& session, const std::string& text, const json& attachments) {
  json message = {{"role", "user"}, {"text", text}};
  if (!attachments.is_null()) message["attachments"] = attachments;
  session.history.push_back(message);
  session.turn_id = random_uuid();
  session.task_state = "running";
  session.updated_at = iso_time_from_now();
  // The timers capture ids, not the reference: sessions may be inserted or deleted before they
  // fire, which can move the stored elements.
  const std::string session_id = session.id;
  const std::string turn_id = session.turn_id;
  run_after(0, [&engine, session_id, turn_id] {
    LegacySession* live = running(engine, session_id, turn_id);
    if (!live) return;
    engine.emit("event.turn_start", {{"sessionId", session_id}, {"turnId", turn_id}});
    engine.emit("event.task_state", next_task_state(*live, "running"));
  });
  const auto& script = engine.scenario.turn;
  const std::size_t count = script.events.size();
  // One step more than there are events. Two events at an interval of 50 ms go out at 50 and 100
  // and the turn ends at 150; with no events it ends after one interval.
  for (std::size_t index = 0; index <= count; ++index) {
    // A held turn gets no closing step, so it stays running after its last event.
    if (index == count && script.hold) break;
    run_after(script.interval_ms * static_cast<int>(index + 1), [&engine, session_id, turn_id, index, count] {
      LegacySession* live = running(engine, session_id, turn_id);
      if (!live) return;
      if (index < count) {
        stream_event(engine, *live, engine.scenario.turn.events[index]);
      } else {
        finish_turn(engine, *live);
      }
    });
  }
  return turn_id;
}

}  // namespace tavo::fake_engine
