#pragma once
// How the engine's turns go, under "legacy": {"turn": {...}}:
//
//   "turn": {
//     "events": [{"method": M, "params": {...}}, ...]
//                         what the turn streams between its start and its
//                         end, one every "intervalMs"; each gets the
//                         session's and the turn's id unless it names its
//                         own (delegated work does). Default: two
//                         "event.text" deltas. An "approval.request" stays
//                         pending until `approval.reply` answers it; an
//                         "agent.…"/"external.…" question or approval
//                         request until its reply method answers it; its
//                         "parentSessionId": true names the conversation
//                         that runs the turn.
//     "intervalMs": 10,   the pause before each streamed event and the end
//     "hold": false,      true: the turn runs until `session.interrupt`
//     "end": {...},       a JSON merge patch over the "event.turn_end"
//                         params {"reply" (the deltas joined), "usage",
//                         "ctx", "status": "completed"}; "error" fails it
//     "whileRunning": "busy" | "steered" | "not_submitted",
//                         how `session.submit` answers while a turn runs:
//                         -32002, or that `submission`
//     "reason": "busy",   the `reason` of "not_submitted"
//     "reportActiveTurn": true   false leaves `activeTurnId` out
//   }
//
// With the feature "sessions.command-idempotency.durable.v2" announced, a
// repeated `commandId` answers the first outcome again and never starts a
// second turn.
#include <nlohmann/json.hpp>
#include <string>

namespace tavo::fake_engine {

struct TurnScript {
  nlohmann::json events =
      nlohmann::json::array({{{"method", "event.text"}, {"params", {{"delta", "Hello"}}}},
                             {{"method", "event.text"}, {"params", {{"delta", " from the engine."}}}}});
  int interval_ms = 10;
  bool hold = false;
  nlohmann::json end_patch = nlohmann::json::object();
  std::string while_running = "busy";
  std::string reason = "busy";
  bool report_active_turn = true;
};

// Throws std::runtime_error for a mistyped key.
TurnScript load_turn_script(const nlohmann::json& doc);

}  // namespace tavo::fake_engine
