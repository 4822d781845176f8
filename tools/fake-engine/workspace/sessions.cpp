/*
 * Serves the conversation calls by editing the colleague's record inside the shared space and then
 * announcing the change. Send, resume and answer all pass through accept_request, which starts a
 * turn and files a receipt under the request id, so that a repeat or a later receipt query can be
 * told what happened. A question or approval stays open until one call takes it out, and the next
 * call naming it is refused. The checks come before the edits, because a refusal ends the call on
 * the spot and whatever had been changed by then would stay changed.
 */
#include "workspace/sessions.hpp"

#include "workspace/channels.hpp"
#include "workspace/conversation_turns.hpp"
#include "workspace/method_params.hpp"
#include "workspace/scripted_waits.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

// Call this after the fields are edited: the notice is built from the workspace at once, and only
// its sending is put off.
void changed(const MethodCall& call, const FakeSpace& space, const FakeColleague& colleague) {
  call.engine.announce_change(space.workspace_id, colleague.agent_id);
}

// The pending question must be the one named by `questionId`; it is then answered or put aside.
void take_question(const MethodCall& call, FakeColleague& colleague) {
  const std::string question = string_param(call, "questionId");
  // The is_object test has to come first, since value() throws on the null that stands for "no
  // question".
  if (!colleague.pending_question.is_object() || colleague.pending_question.value("id", "") != question) {
    refuse("question_changed");
  }
  // Null reopens the conversation to send and resume, and makes a second answer with the same id
  // fail with question_changed.
  colleague.pending_question = nullptr;
}

// A new conversation state, a new revision, and the notice of both.
json move_to(const MethodCall& call, const FakeSpace& space, FakeColleague& colleague, const std::string& run_state) {
  // State and revision are both set before the notice is built. The null result lets a handler
  // return this call directly as its answer.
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
  // This lookup stands before the message and busy checks on purpose. If "r1" started a run that
  // is still going, sending "r1" again answers that run's id, where the checks below would say
  // session_busy.
  if (const auto known = space.receipts.find(request_id); known != space.receipts.end()) {
    // The same request twice is one request: the Core answers what it did.
    if (known->second.state != "accepted") refuse("request_rejected");
    // A repeat adds no history line, starts no turn and announces nothing.
    return {{"runId", known->second.run_id}};
  }
  const std::string message = trimmed(string_param(call, "message"));
  if (message.empty()) refuse("parameters_invalid", kInvalidParams);
  // Busy is tested before the question is taken, so an answer refused here leaves the question
  // open.
  if (colleague.run_state == "running") refuse("session_busy");
  // Only an answer may go on while a blocking question is open, and it uses the question up.
  // Asynchronous questions sit in pending_interactions and hold nothing back here.
  if (method == "answer") {
    take_question(call, colleague);
  } else if (colleague.pending_question.is_object()) {
    refuse("question_pending");
  }
  // A resume hands its message to the turn but leaves no user line in the history. For the others
  // the line goes in first, so it stands ahead of anything the turn adds.
  if (method != "resume") colleague.history.push_back({{"role", "user"}, {"content", message}});
  const std::string run_id = start_turn(call.engine, space, colleague, request_id, message);
  // Filed only once the turn has given its run id. A request refused further up leaves no receipt,
  // so the same request id can be sent again later and be accepted.
  space.receipts[request_id] = {colleague.agent_id, "accepted", run_id};
  changed(call, space, colleague);
  return {{"runId", run_id}};
}

json session_send(const MethodCall& call) { return accept_request(call, "send"); }
json session_resume(const MethodCall& call) { return accept_request(call, "resume"); }
json session_answer(const MethodCall& call) { return accept_request(call, "answer"); }

// Read-only: what became of a request. One the Core never saw was not accepted.
json session_receipt(const MethodCall& call) {
  // The generation is compared before the colleague is looked up, so a caller with a stale view
  // hears about the generation first.
  FakeSpace& space = space_of(call);
  const std::string generation = string_param(call, "expectedGeneration");
  if (generation != space.resource_generation) refuse("workspace_generation_changed");
  FakeColleague& colleague = colleague_of(call, space);
  const std::string request_id = string_param(call, "requestId");
  // Begins as the answer for an unknown request; state and runId are replaced only when a matching
  // receipt turns up.
  json receipt = {
      {"workspaceId", space.workspace_id},
      {"resourceGeneration", space.resource_generation},
      {"agentId", colleague.agent_id},
      {"requestId", request_id},
      {"state", "rejected"},
      {"runId", nullptr},
  };
  const auto known = space.receipts.find(request_id);
  // Receipts are kept per space, not per colleague, so an id used with another colleague is still
  // reported as rejected here.
  if (known != space.receipts.end() && known->second.agent_id == colleague.agent_id) {
    receipt["state"] = known->second.state;
    receipt["runId"] = known->second.run_id;
  }
  return receipt;
}

json session_cancel(const MethodCall& call) {
  FakeSpace& space = current_space(call);
  FakeColleague& colleague = colleague_of(call, space);
  // The run id must match as well as the state. If run A has ended and run B is going, a late
  // cancel for A is refused and B carries on.
  if (colleague.run_state != "running" || string_param(call, "runId") != colleague.run_id) refuse("run_unavailable");
  stop_turn(colleague, colleague.run_id);
  // The conversation keeps naming its last run, as the Core does.
  return move_to(call, space, colleague, "cancelled");
}

json session_new(const MethodCall& call) {
  FakeSpace& space = current_space(call);
  FakeColleague& colleague = colleague_of(call, space);
  // Two counters are guarded, the conversation's revision and the native session's, and both go up
  // by one on success.
  check_revision(call, colleague.revision);
  if (integer_param(call, "expectedNativeRevision") != colleague.native_revision) refuse("native_state_changed");
  require_approved(call);
  if (colleague.run_state == "running") refuse("session_busy");
  // Read before the first edit, so a bad requestId cannot leave the counters half raised.
  const std::string request_id = string_param(call, "requestId");
  colleague.native_revision += 1;
  colleague.last_reset_request_id = request_id;
  colleague.revision += 1;
  changed(call, space, colleague);
  // The revision answered is the native one: a call that expected 4 gets 5 back. The history is
  // left as it was.
  return {{"requestId", request_id}, {"revision", colleague.native_revision}};
}

json session_pause_question(const MethodCall& call) {
  FakeSpace& space = current_space(call);
  FakeColleague& colleague = colleague_of(call, space);
  // The question is dropped, not kept for later, so a paused conversation takes a plain send
  // again.
  take_question(call, colleague);
  return move_to(call, space, colleague, "paused");
}

json session_answer_async(const MethodCall& call) {
  FakeSpace& space = current_space(call);
  FakeColleague& colleague = colleague_of(call, space);
  const std::string question = string_param(call, "questionId");
  // The text must not be blank, but it is not stored and starts no run; answering only closes the
  // question.
  if (trimmed(string_param(call, "message")).empty()) refuse("parameters_invalid", kInvalidParams);
  auto& open = colleague.pending_interactions;
  for (auto it = open.begin(); it != open.end(); ++it) {
    if (it->value("requestId", "") == question) {
      // Erasing invalidates the iterator, so the function has to return from inside the loop.
      open.erase(it);
      colleague.revision += 1;
      changed(call, space, colleague);
      return nullptr;
    }
  }
  // Reached when no open entry has this id, either because it was answered already or because it
  // never existed.
  refuse("question_changed");
}

json session_paint(const MethodCall& call) {
  // Called only for the checks it makes on the request; the space it returns is not needed.
  current_space(call);
  return nullptr;
}

// An approval is answered once: the answer removes it, so a second one is refused.
json approval_respond(const MethodCall& call) {
  FakeSpace& space = current_space(call);
  const std::string id = string_param(call, "approvalId");
  const bool approved = bool_param(call, "approved");
  auto& list = space.approvals;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->value("id", "") == id) {
      const std::string agent = it->value("agentId", "");
      // Copied, so that apply_approval does not read from the list while it edits the space. It
      // must not add to or remove from space.approvals, because the iterator is used again for the
      // erase.
      const json approval = *it;
      const json draft = call.params.contains("draft") ? call.params["draft"] : json();
      // A rejection skips this and merely removes the entry.
      if (approved) apply_approval(call.engine, space, approval, draft);
      list.erase(it);
      call.engine.announce_change(space.workspace_id, agent);
      return nullptr;
    }
  }
  // Channel approvals are held apart from space.approvals and are tried only when no entry there
  // has this id.
  if (respond_channel_approval(call, space, id)) return nullptr;
  refuse("approval_unavailable");
}

}  // namespace

void add_session_methods(std::map<std::string, MethodEntry>& table) {
  // Inserting does not overwrite: a name already in the table keeps its earlier handler.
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
