// The ordered stream's methods: replay after a cursor, acknowledgement, and
// the snapshot that stands in for what a client can no longer replay.
#include <algorithm>

#include "jsonrpc/rpc_params.hpp"
#include "legacy/method_families.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

// Serves both as the default page size and as the largest limit accepted.
constexpr long long kMaxReplayPage = 1000;
constexpr std::size_t kMaxSnapshotSessions = 100;

// Zero is allowed: as a cursor it means that nothing has been received yet.
long long sequence_param(const json& params, const char* name) {
  const long long value = integer_param(params, name);
  if (value < 0) refuse_params();
  return value;
}

// Sends one page of logged events to the caller alone and answers with where the page ended. A
// client passes throughSequence back as the next `after` until hasMore is false.
json replay(const LegacyCall& call) {
  const std::string stream_id = string_param(call.params, "streamId");
  const long long after = sequence_param(call.params, "after");
  const long long limit = call.params.contains("limit") ? integer_param(call.params, "limit") : kMaxReplayPage;
  if (limit < 1 || limit > kMaxReplayPage) refuse_params();

  const auto& stream = call.engine.stream;
  const auto& script = call.engine.scenario.stream;
  const long long current = stream.current();
  json page = {{"currentSequence", current},
               {"replayed", 0},
               {"hasMore", false},
               {"throughSequence", after},
               {"snapshotRequired", false}};
  // Moves the cursor to the current end, since the snapshot covers what was skipped. No event is
  // sent on this path, and replayed stays 0.
  const auto snapshot_required = [&](const std::string& reason) {
    page["snapshotRequired"] = true;
    page["resetReason"] = reason;
    page["throughSequence"] = current;
    return page;
  };
  if (stream_id != stream.id()) return snapshot_required("stream_changed");
  // A cursor of 9 in a stream that ends at 5 cannot be served. Past this check `after` is at most
  // current, which also keeps the sum with the limit small.
  if (after > current) return snapshot_required("cursor_ahead");
  if (script.replay_snapshot_required) return snapshot_required(*script.replay_snapshot_required);
  // Scripts a page that claims more while its cursor stays at `after`, so a client that loops on
  // hasMore alone would never advance.
  if (script.replay_without_progress) {
    page["hasMore"] = true;
    return page;
  }
  // The events go out before the page that reports them.
  const long long through = std::min(current, after + limit);
  // With after 10, limit 5 and current 20 this sends 11 to 15 and leaves hasMore true; with
  // current 12 it sends 11 and 12 and hasMore is false. The events keep their logged numbers and
  // are not appended again.
  for (long long sequence = after + 1; sequence <= through; ++sequence) call.peer.send(stream.event(sequence));
  page["replayed"] = through - after;
  page["hasMore"] = through < current;
  page["throughSequence"] = through;
  return page;
}

// Answers with this stream's id and its highest acknowledged sequence, so a client holding another
// stream's id can see the mismatch.
json ack(const LegacyCall& call) {
  const std::string stream_id = string_param(call.params, "streamId");
  const long long sequence = sequence_param(call.params, "sequence");
  auto& stream = call.engine.stream;
  // An acknowledgement of another stream acknowledges nothing of this one.
  const long long acknowledged = stream.acknowledge(stream_id == stream.id() ? sequence : 0);
  return {{"streamId", stream.id()}, {"acknowledged", acknowledged}};
}

// The session ids narrow only the task states; approvals, task approvals and open questions are
// reported for the whole engine.
json snapshot(const LegacyCall& call) {
  const auto ids = call.params.find("sessionIds");
  if (ids == call.params.end() || !ids->is_array() || ids->size() > kMaxSnapshotSessions) refuse_params();
  if (!std::all_of(ids->begin(), ids->end(), [](const json& id) { return id.is_string(); })) refuse_params();
  // Only the busy conversations asked about have a task open.
  json tasks = json::array();
  // Unknown ids and sessions without a task state are skipped without an error, and an id given
  // twice yields two entries.
  for (const auto& id : *ids) {
    const LegacySession* session = call.engine.state.session(id.get<std::string>());
    if (session && !session->task_state.empty()) tasks.push_back(task_state_of(*session));
  }
  json approvals = json::array();
  for (const auto& [id, request] : call.engine.state.approvals) approvals.push_back(request);
  json task_approvals = json::array();
  for (const auto& [session_id, state] : call.engine.state.task_approvals) {
    // A copy, so that adding the session id does not alter the engine's stored state.
    json entry = state;
    entry["sessionId"] = session_id;
    task_approvals.push_back(entry);
  }
  // The stream id and sequence form the cursor from which a client resumes replay after taking
  // this snapshot.
  return {{"streamId", call.engine.stream.id()},
          {"throughSequence", call.engine.stream.current()},
          {"taskStates", tasks},
          {"taskApprovalStates", task_approvals},
          {"approvals", approvals},
          {"externalTurns", json::array()},
          {"externalQuestions", open_delegated_requests(call.engine.state, "external.question.request")},
          {"agentQuestions", open_delegated_requests(call.engine.state, "agent.question.request")},
          {"agentApprovals", open_delegated_requests(call.engine.state, "agent.approval.request")}};
}

}  // namespace

void add_event_methods(LegacyMethodTable& table) {
  table["events.replay"] = replay;
  table["events.ack"] = ack;
  table["events.snapshot"] = snapshot;
}

}  // namespace tavo::fake_engine
