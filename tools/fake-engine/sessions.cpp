/*
 * Plays a colleague's conversation: it accepts a message, marks the colleague as running, and lets
 * timers stream two preview steps and then an answer. Send, resume and answer all pass through
 * `accept_request`, which calls `start_run`; `finish_run` closes the run later. The colleague's
 * `run_id` ties the timers to their run, so once it is cleared or replaced they do nothing.
 * Receipts kept in the Workspace let a repeated request answer with its first run. Changes to a
 * colleague raise its `revision` and are announced.
 */
#include "sessions.hpp"

#include "channels.hpp"
#include "main_loop_timer.hpp"
#include "method_params.hpp"
#include "notifications.hpp"
#include "random_ids.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

// A run streams two preview steps, then answers. Short, so tests stay quick.
constexpr int kPreviewStepMs = 120;
// Must stay above two preview steps (2 * 120 = 240 ms). The end of the run clears `run_id`, and a
// preview due after that is dropped.
constexpr int kRunMs = 400;

// Messages that make a run end waiting on the user, so screens can be tried.
constexpr const char* kAskPrefix = "ask:";
// `finish_run` cuts the prefixes off by length, 4 for "ask:" and 8 for "approve:", so a changed
// prefix needs its number changed there too.
constexpr const char* kApprovePrefix = "approve:";

// Searching backwards from position 0 can match only at the start, so the rest of the text is not
// scanned.
bool starts_with(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

void changed(const MethodCall& call, const FakeSpace& space, const FakeColleague& colleague) {
  call.engine.announce_change(space.workspace_id, colleague.agent_id);
}

// Finds the colleague again when a timer fires; it may be gone by then.
FakeColleague* find(RpcContext& engine, const std::string& workspace_id, const std::string& agent_id) {
  FakeSpace* space = engine.workspace.space(workspace_id);
  return space ? space->colleague(agent_id) : nullptr;
}

void send_preview(RpcContext& engine, const json& base, int seq, const std::string& text) {
  // Works on a copy, so the shared `base` stays as it was for the next step.
  json record = base;
  record["seq"] = seq;
  record["text"] = text;
  engine.broadcast(notification_message("workspace.assistant.preview", record, engine.workspace));
}

void finish_run(RpcContext& engine, const std::string& workspace_id, const std::string& agent_id, const std::string& run_id,
                const std::string& message) {
  FakeColleague* colleague = find(engine, workspace_id, agent_id);
  // A cancelled or replaced run ends without an answer.
  if (!colleague || colleague->run_id != run_id) return;
  colleague->history.push_back({{"role", "assistant"}, {"text", "Done: " + message}});
  colleague->run_state = "idle";
  colleague->run_id.clear();
  colleague->revision += 1;
  // The whole message goes into the answer, but only the part after the prefix into the request.
  // "ask:Which one?" adds "Done: ask:Which one?" to the history and leaves "Which one?" pending
  // with the state "blocked". "approve:Deploy" adds an approval titled "Deploy" and leaves the
  // colleague "idle".
  if (starts_with(message, kAskPrefix)) {
    colleague->pending_question = {{"id", random_uuid()}, {"prompt", message.substr(4)}};
    colleague->run_state = "blocked";
  } else if (starts_with(message, kApprovePrefix)) {
    // Cannot be null here: the colleague was found through this same Workspace at the top of the
    // function.
    FakeSpace* space = engine.workspace.space(workspace_id);
    space->approvals.push_back({{"id", random_uuid()}, {"kind", "tool"}, {"agentId", agent_id}, {"title", message.substr(8)}});
  }
  // Comes last, so whoever reads the state on this notice already finds the question or approval
  // in it.
  engine.announce_change(workspace_id, agent_id);
}

// Starts a run for an accepted request: preview steps, then the answer.
std::string start_run(const MethodCall& call, FakeSpace& space, FakeColleague& colleague, const std::string& request_id,
                      const std::string& message) {
  const std::string run_id = random_uuid();
  colleague.run_id = run_id;
  colleague.run_state = "running";
  colleague.revision += 1;
  // Fields shared by both preview steps, fixed at the start of the run. `historyStart` counts the
  // messages before the answer: with an empty history it is 1 after a send, whose user message is
  // already stored, and 0 after a resume, which stores none.
  const json base = {
      {"schemaVersion", 1},
      {"workspaceId", space.workspace_id},
      {"resourceGeneration", space.resource_generation},
      {"agentId", colleague.agent_id},
      {"sessionId", colleague.session_id},
      {"runId", run_id},
      {"attemptId", random_uuid()},
      {"historyStart", colleague.history.size()},
      {"requestId", request_id},
      {"nativeTurnId", "turn-" + run_id.substr(0, 8)},
      {"itemId", "item-1"},
      {"seq", 1},
      {"text", "Working"},
      {"draft", true},
      {"evidenceVerified", false},
  };
  // The timers fire after this call has returned, so they hold copies of the ids and not the
  // `space` and `colleague` references, and look both up again. The engine context is held by
  // pointer and must still exist when they fire.
  RpcContext* engine = &call.engine;
  const std::string workspace_id = space.workspace_id;
  const std::string agent_id = colleague.agent_id;
  // Builds the callback for one step. The run is compared when the timer fires: after a cancel at
  // 150 ms, the step due at 240 ms sends nothing.
  auto preview = [engine, workspace_id, agent_id, run_id, base](int seq, std::string text) {
    return [=] {
      FakeColleague* now = find(*engine, workspace_id, agent_id);
      if (now && now->run_id == run_id) send_preview(*engine, base, seq, text);
    };
  };
  run_after(kPreviewStepMs, preview(1, "Working"));
  run_after(2 * kPreviewStepMs, preview(2, "Working on it"));
  run_after(kRunMs, [engine, workspace_id, agent_id, run_id, message] {
    finish_run(*engine, workspace_id, agent_id, run_id, message);
  });
  return run_id;
}

// The pending question must be the one named by `questionId`; it is then answered or put aside.
void take_question(const MethodCall& call, FakeColleague& colleague) {
  const std::string question = string_param(call, "questionId");
  // The object test comes first because `value` throws on null, which is how "no question" is
  // stored.
  if (!colleague.pending_question.is_object() || colleague.pending_question.value("id", "") != question) {
    refuse("question_changed");
  }
  colleague.pending_question = nullptr;
}

// A new conversation state, a new revision, and the notice of both.
json move_to(const MethodCall& call, const FakeSpace& space, FakeColleague& colleague, const std::string& run_state) {
  // Does no checks of its own and leaves `run_id` alone; a caller that ends a run must clear it
  // beforehand.
  colleague.run_state = run_state;
  colleague.revision += 1;
  changed(call, space, colleague);
  return nullptr;
}

// Send, resume and answer share everything but what they check and record.
json accept_request(const MethodCall& call, const std::string& method) {
  FakeSpace& space = current_space(call);
  FakeColleague& colleague = colleague_of(call, space);
  const std::string request_id = string_param(call, "requestId");
  // Looked up before the busy and question checks. Otherwise a retry sent while its own run is
  // still going would be refused as "session_busy" and not get its `runId`.
  if (const auto known = space.receipts.find(request_id); known != space.receipts.end()) {
    // The same request twice is one request: the Core answers what it did.
    if (known->second.state != "accepted") refuse("request_rejected");
    return {{"runId", known->second.run_id}};
  }
  const std::string message = trimmed(string_param(call, "message"));
  if (message.empty()) refuse("parameters_invalid", kInvalidParams);
  if (colleague.run_state == "running") refuse("session_busy");
  // Last of the checks, because `take_question` also clears the question: a refusal after it would
  // lose the question without starting a run. Send and resume are refused while a question is
  // open.
  if (method == "answer") {
    take_question(call, colleague);
  } else if (colleague.pending_question.is_object()) {
    refuse("question_pending");
  }
  // A resume leaves no user message, so the history gains only the answer.
  if (method != "resume") colleague.history.push_back({{"role", "user"}, {"content", message}});
  const std::string run_id = start_run(call, space, colleague, request_id, message);
  // Written only once the run has started. A refused request leaves no receipt, so the same id can
  // be tried again.
  space.receipts[request_id] = {colleague.agent_id, "accepted", run_id};
  changed(call, space, colleague);
  return {{"runId", run_id}};
}

json session_send(const MethodCall& call) { return accept_request(call, "send"); }
json session_resume(const MethodCall& call) { return accept_request(call, "resume"); }
json session_answer(const MethodCall& call) { return accept_request(call, "answer"); }

// Read-only: what became of a request. One the Core never saw was not accepted.
json session_receipt(const MethodCall& call) {
  FakeSpace& space = space_of(call);
  const std::string generation = string_param(call, "expectedGeneration");
  if (generation != space.resource_generation) refuse("workspace_generation_changed");
  FakeColleague& colleague = colleague_of(call, space);
  const std::string request_id = string_param(call, "requestId");
  // Starts out as "rejected" with no run, and is overwritten only by a receipt that belongs to
  // this colleague. An id used with another colleague therefore still reads as rejected.
  json receipt = {
      {"workspaceId", space.workspace_id},
      {"resourceGeneration", space.resource_generation},
      {"agentId", colleague.agent_id},
      {"requestId", request_id},
      {"state", "rejected"},
      {"runId", nullptr},
  };
  const auto known = space.receipts.find(request_id);
  if (known != space.receipts.end() && known->second.agent_id == colleague.agent_id) {
    receipt["state"] = known->second.state;
    receipt["runId"] = known->second.run_id;
  }
  return receipt;
}

json session_cancel(const MethodCall& call) {
  FakeSpace& space = current_space(call);
  FakeColleague& colleague = colleague_of(call, space);
  // The empty test refuses a colleague without a run, whatever `runId` the caller names.
  if (colleague.run_id.empty() || string_param(call, "runId") != colleague.run_id) refuse("run_unavailable");
  // This is what stops the run. Its timers still fire, but they no longer find their id and leave
  // the "cancelled" state alone.
  colleague.run_id.clear();
  return move_to(call, space, colleague, "cancelled");
}

json session_new(const MethodCall& call) {
  FakeSpace& space = current_space(call);
  FakeColleague& colleague = colleague_of(call, space);
  // Two counters must match: `revision`, which moves with each change to the conversation, and
  // `native_revision`, which moves here with each reset. A caller that is current on one may be
  // stale on the other.
  check_revision(call, colleague.revision);
  if (integer_param(call, "expectedNativeRevision") != colleague.native_revision) refuse("native_state_changed");
  require_approved(call);
  if (colleague.run_state == "running") refuse("session_busy");
  const std::string request_id = string_param(call, "requestId");
  // The reset shows only in the counters and the remembered request id; the history stays. The
  // "revision" in the answer is this native counter, not `colleague.revision`.
  colleague.native_revision += 1;
  colleague.last_reset_request_id = request_id;
  colleague.revision += 1;
  changed(call, space, colleague);
  return {{"requestId", request_id}, {"revision", colleague.native_revision}};
}

json session_pause_question(const MethodCall& call) {
  FakeSpace& space = current_space(call);
  FakeColleague& colleague = colleague_of(call, space);
  // Drops the question without an answer or a new run. With no question open and the state
  // "paused", the next send is accepted.
  take_question(call, colleague);
  return move_to(call, space, colleague, "paused");
}

json session_answer_async(const MethodCall& call) {
  FakeSpace& space = current_space(call);
  FakeColleague& colleague = colleague_of(call, space);
  const std::string question = string_param(call, "questionId");
  if (trimmed(string_param(call, "message")).empty()) refuse("parameters_invalid", kInvalidParams);
  // These interactions are separate from `pending_question`, and answering one starts no run. The
  // message must not be blank, but its text is not stored.
  auto& open = colleague.pending_interactions;
  for (auto it = open.begin(); it != open.end(); ++it) {
    if (it->value("requestId", "") == question) {
      // Erasing ends the use of `it`, so the loop must return and not step on.
      open.erase(it);
      colleague.revision += 1;
      changed(call, space, colleague);
      return nullptr;
    }
  }
  refuse("question_changed");
}

json session_paint(const MethodCall& call) {
  // Only the checks made by `current_space` matter here; nothing is stored or announced.
  current_space(call);
  return nullptr;
}

json approval_respond(const MethodCall& call) {
  FakeSpace& space = current_space(call);
  const std::string id = string_param(call, "approvalId");
  // The value is read but not used for the Workspace's own approvals: a yes and a no both take the
  // entry off the list.
  bool_param(call, "approved");
  auto& list = space.approvals;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->value("id", "") == id) {
      // Copied before the erase, which destroys the entry it is read from.
      const std::string agent = it->value("agentId", "");
      list.erase(it);
      call.engine.announce_change(space.workspace_id, agent);
      return nullptr;
    }
  }
  // Reached only when the Workspace's own list has no such id, so that list wins if both know it.
  if (respond_channel_approval(call, space, id)) return nullptr;
  refuse("approval_unavailable");
}

}  // namespace

// `insert` does not overwrite: a method name already in the table keeps its earlier handler.
void add_session_methods(std::map<std::string, MethodEntry>& table) {
  table.insert({
      {"workspace.session.send", {"", session_send}},
      {"workspace.session.resume", {"", session_resume}},
      {"workspace.session.answer", {"workspace.user-interaction.v1", session_answer}},
      {"workspace.session.receipt", {"", session_receipt}},
      {"workspace.session.cancel", {"", session_cancel}},
      {"workspace.session.new", {"workspace.native-session.v1", session_new}},
      {"workspace.session.pause-question", {"workspace.user-interaction.v1", session_pause_question}},
      {"workspace.session.answer-async", {"workspace.interaction.v2", session_answer_async}},
      {"workspace.session.paint", {"", session_paint}},
      {"workspace.approval.respond", {"", approval_respond}},
  });
}

}  // namespace tavo::fake_engine
