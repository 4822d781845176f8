// The conversations: listing, opening and reading them, and the writes
// that change what later reads answer, each followed by
// "event.session_changed".
#include <algorithm>

#include "base/iso_time.hpp"
#include "base/random_ids.hpp"
#include "base/trimmed.hpp"
#include "jsonrpc/rpc_errors.hpp"
#include "jsonrpc/rpc_params.hpp"
#include "legacy/method_families.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

constexpr std::size_t kMaxTitleLength = 200;
constexpr const char* kChanged = "event.session_changed";

const std::vector<std::string> kApprovalModes = {"suggest", "auto-edit", "full-auto"};

// Answers a reference into the engine's stored conversations, so what a method writes through it
// is what later reads see. Inserting into or erasing from `state.sessions` can invalidate it, so
// `fork` works on a copy and `remove` drops it after the erase.
LegacySession& session_of(const LegacyCall& call) {
  LegacySession* session = call.engine.state.session(string_param(call.params, "sessionId"));
  if (!session) fail(kInvalidParams, "Unknown session");
  return *session;
}

// Empty when the caller gave no approval, which `create` turns into "suggest" and `resume` into no
// change. A text outside the three modes is refused, not replaced.
std::optional<std::string> approval_param(const json& params) {
  const auto approval = optional_string_param(params, "approval");
  if (approval && std::find(kApprovalModes.begin(), kApprovalModes.end(), *approval) == kApprovalModes.end()) {
    refuse_params();
  }
  return approval;
}

json record_of(const LegacyCall& call, const LegacySession& session) {
  const auto& state = call.engine.state;
  return session.record(state.profile_of(session), state.space_id);
}

json list(const LegacyCall& call) {
  // Read but not used: the list is narrowed by the active Space, not by folder.
  optional_string_param(call.params, "cwd");
  std::vector<const LegacySession*> newest_first;
  const auto& state = call.engine.state;
  for (const auto& session : state.sessions) {
    // Archived conversations stay in the list; the Space alone decides.
    if (state.space_of(session) == state.active_space_id) newest_first.push_back(&session);
  }
  // Equal times keep their order in `state.sessions`, where `create` and `fork` insert at the
  // front, so the later insertion comes first. Sorting pointers leaves the stored order alone.
  std::stable_sort(newest_first.begin(), newest_first.end(),
                   [](const auto* a, const auto* b) { return a->updated_at > b->updated_at; });
  json sessions = json::array();
  for (const auto* session : newest_first) sessions.push_back(record_of(call, *session));
  return {{"sessions", sessions}};
}

json create(const LegacyCall& call) {
  auto& state = call.engine.state;
  LegacySession session;
  session.id = random_uuid();
  session.title = "New conversation";
  session.cwd = optional_string_param(call.params, "cwd").value_or(state.cwd);
  session.model = state.model;
  session.approval = approval_param(call.params).value_or("suggest");
  session.updated_at = iso_time_from_now();
  session.agent_ref = optional_string_param(call.params, "agentRef").value_or("");
  // The engine's own Space is stored as an empty id, here and in `fork`.
  if (state.active_space_id != state.space_id) session.space_id = state.active_space_id;
  state.sessions.insert(state.sessions.begin(), session);
  call.engine.announce(kChanged);
  json answer = record_of(call, session);
  answer["sessionId"] = session.id;
  return answer;
}

json resume(const LegacyCall& call) {
  LegacySession& session = session_of(call);
  const auto approval = approval_param(call.params);
  // Resuming with the mode already set, or with none, changes nothing and announces nothing.
  if (approval && *approval != session.approval) {
    session.approval = *approval;
    call.engine.announce(kChanged);
  }
  return {{"history", session.history},
          {"approval", session.approval},
          {"task", session.task},
          {"taskApprovalState", nullptr},
          {"pendingApprovals", json::array()}};
}

json history(const LegacyCall& call) {
  const LegacySession& session = session_of(call);
  const auto& state = call.engine.state;
  return {{"history", session.history},
          {"cwd", session.cwd},
          {"spaceId", state.space_of(session)},
          {"profileId", state.profile_of(session)}};
}

// A new conversation with the same history, agent and folder.
json fork(const LegacyCall& call) {
  auto& state = call.engine.state;
  // A full copy, not a reference, so the source stays unchanged and the insertion below cannot
  // invalidate it. Whatever is not reset here, such as the approval mode, carries over.
  LegacySession copy = session_of(call);
  copy.id = random_uuid();
  copy.title = copy.title + " (fork)";
  copy.updated_at = iso_time_from_now();
  // The copy starts idle even when its source runs a task: `has_busy_session` and the turn methods
  // read an empty `task_state` as no running turn.
  copy.archived = false;
  copy.source = "interactive";
  copy.source_name.clear();
  copy.job_id.clear();
  copy.task_state.clear();
  copy.task = nullptr;
  copy.run = nullptr;
  // A copy onto another connection: its route, model and Space, and the
  // history only when asked to carry it.
  if (const auto profile = optional_string_param(call.params, "targetProfileId")) copy.route_profile_id = *profile;
  if (const auto model = optional_string_param(call.params, "targetModel")) copy.model = *model;
  // Naming the engine's own Space clears the id, even if the source lay in another one. Without
  // the parameter the copy keeps the source's Space.
  if (const auto space = optional_string_param(call.params, "targetSpaceId")) {
    copy.space_id = *space == state.space_id ? "" : *space;
  }
  // An absent `transferHistory` keeps the history, as true does; an explicit false empties it.
  if (call.params.contains("transferHistory") && !bool_param(call.params, "transferHistory")) {
    copy.history = json::array();
  }
  state.sessions.insert(state.sessions.begin(), copy);
  call.engine.announce(kChanged);
  return {{"sessionId", copy.id},
          {"history", copy.history},
          {"cwd", copy.cwd},
          {"agentRef", copy.agent_ref.empty() ? json() : json(copy.agent_ref)}};
}

json rename(const LegacyCall& call) {
  LegacySession& session = session_of(call);
  const std::string title = trimmed(string_param(call.params, "title"));
  // Measured after trimming, so a title of blanks is refused and outer blanks do not count.
  // `size()` counts bytes: 200 ASCII letters fit, 101 two-byte UTF-8 letters do not.
  if (title.empty() || title.size() > kMaxTitleLength) refuse_params();
  session.title = title;
  call.engine.announce(kChanged);
  return json::object();
}

json archive(const LegacyCall& call) {
  LegacySession& session = session_of(call);
  session.archived = bool_param(call.params, "archived");
  call.engine.announce(kChanged);
  return json::object();
}

json remove(const LegacyCall& call) {
  const LegacySession& session = session_of(call);
  auto& sessions = call.engine.state.sessions;
  // `session` refers into this vector. The search ends before anything is erased, and it finds a
  // match because `session_of` has just found one. After the erase `session` must not be read.
  sessions.erase(
      std::find_if(sessions.begin(), sessions.end(), [&](const LegacySession& each) { return each.id == session.id; }));
  call.engine.announce(kChanged);
  return json::object();
}

}  // namespace

void add_session_methods(LegacyMethodTable& table) {
  table["session.list"] = list;
  table["session.create"] = create;
  table["session.resume"] = resume;
  table["session.history"] = history;
  table["session.fork"] = fork;
  table["session.rename"] = rename;
  table["session.archive"] = archive;
  table["session.delete"] = remove;
}

}  // namespace tavo::fake_engine
