// Talking to a conversation: starting a turn, steering the one that runs,
// and the history rewrites that are refused while a turn runs.
#include "base/trimmed.hpp"
#include "jsonrpc/rpc_errors.hpp"
#include "jsonrpc/rpc_params.hpp"
#include "legacy/command_receipts.hpp"
#include "legacy/method_families.hpp"
#include "legacy/turn_runner.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

constexpr int kBusy = -32002;

LegacySession& session_of(const LegacyCall& call) {
  LegacySession* session = call.engine.state.session(string_param(call.params, "sessionId"));
  if (!session) fail(kInvalidParams, "Unknown session");
  return *session;
}

bool runs_turn(const LegacySession& session) { return !session.task_state.empty(); }

// As received: attachments are kept unchanged so tests can check what left
// the desktop.
json attachments_of(const json& params) {
  const auto it = params.find("attachments");
  // Null means that no attachments were sent. An empty array stays an empty array, and
  // `start_turn` writes it into the history.
  if (it == params.end()) return json();
  if (!it->is_array()) refuse_params();
  for (const auto& attachment : *it) {
    if (!attachment.is_object()) refuse_params();
  }
  return *it;
}

json submit_while_running(const LegacyCall& call, LegacySession& session) {
  const auto& script = call.engine.scenario.turn;
  if (script.while_running == "busy") fail(kBusy, "A turn is already running in this session");
  json answer = {{"submission", script.while_running}};
  if (script.while_running == "not_submitted") answer["reason"] = script.reason;
  if (script.report_active_turn) answer["activeTurnId"] = session.turn_id;
  // Only a steered text joins the history, and the running turn goes on with its script unchanged.
  // `submit` has already read `text` as a string, so the key is present.
  if (script.while_running == "steered") {
    session.history.push_back({{"role", "user"}, {"text", call.params["text"]}});
  }
  return answer;
}

json submit(const LegacyCall& call) {
  return once_per_command(call, [&] {
    LegacySession& session = session_of(call);
    const std::string text = string_param(call.params, "text");
    const json attachments = attachments_of(call.params);
    // Checked before the empty input, so blank text sent during a turn gets the scripted answer,
    // not "empty_input".
    if (runs_turn(session)) return submit_while_running(call, session);
    // Blank text with an attachment still starts a turn; with none, or with an empty array, it
    // does not.
    if (trimmed(text).empty() && (attachments.is_null() || attachments.empty())) {
      // `json(...)` is spelled out because a lambda cannot deduce its return type from a braced
      // list.
      return json({{"submission", "not_submitted"}, {"reason", "empty_input"}});
    }
    return json({{"submission", "started"}, {"turnId", start_turn(call.engine, session, text, attachments)}});
  });
}

// Unlike `submit`, this ignores the scripted `whileRunning` and the empty-input rule: a running
// turn is an error, and blank text starts a turn.
json send(const LegacyCall& call) {
  return once_per_command(call, [&] {
    LegacySession& session = session_of(call);
    const std::string text = string_param(call.params, "text");
    const json attachments = attachments_of(call.params);
    if (runs_turn(session)) fail(kBusy, "A turn is already running in this session");
    return json({{"turnId", start_turn(call.engine, session, text, attachments)}});
  });
}

json steer(const LegacyCall& call) {
  return once_per_command(call, [&] {
    LegacySession& session = session_of(call);
    const std::string text = string_param(call.params, "text");
    const std::string expected = string_param(call.params, "expectedTurnId");
    // The id must match, so that a text meant for a turn that has ended does not join a later one.
    if (!runs_turn(session) || session.turn_id != expected) fail(kBusy, "No such turn is running");
    session.history.push_back({{"role", "user"}, {"text", text}});
    return json::object();
  });
}

json compact(const LegacyCall& call) {
  LegacySession& session = session_of(call);
  if (runs_turn(session)) fail(kBusy, "A turn is running in this session");
  // One fixed summary replaces the history, even an empty one. The context figures are fixed too:
  // 800 of 10000 is the 8 percent.
  session.history = json::array({{{"role", "assistant"}, {"text", "Summary of the conversation so far."}}});
  return {{"history", session.history}, {"ctx", {{"pct", 8}, {"lastInput", 800}, {"window", 10000}}}};
}

// Drops the last `n` user messages and everything after the earliest of them.
json rewind(const LegacyCall& call) {
  LegacySession& session = session_of(call);
  const long long n = integer_param(call.params, "n");
  if (n < 0) refuse_params();
  if (runs_turn(session)) fail(kBusy, "A turn is running in this session");
  auto& history = session.history;
  // `cut` walks back from the end to the n-th last user message. With user, assistant, user,
  // assistant and n = 1 it goes 4, 3, 2 and stops, which keeps the first two. n = 0 drops nothing;
  // an n above the number of user messages stops at 0 and empties the history. Steered texts count
  // as user messages too.
  std::size_t cut = history.size();
  for (long long left = n; left > 0 && cut > 0;) {
    --cut;
    if (history[cut]["role"] == "user") --left;
  }
  history.erase(history.begin() + static_cast<std::ptrdiff_t>(cut), history.end());
  return {{"history", history}};
}

}  // namespace

void add_turn_methods(LegacyMethodTable& table) {
  table["session.submit"] = submit;
  table["session.send"] = send;
  table["session.steer"] = steer;
  table["session.compact"] = compact;
  table["session.rewind"] = rewind;
}

}  // namespace tavo::fake_engine
