// Answers to approval requests of the engine's own turns: the plain
// choice, the permission for the rest of a task, and its revocation. Each
// request is answered once; a second answer is refused.
#include "base/iso_time.hpp"
#include "jsonrpc/rpc_errors.hpp"
#include "jsonrpc/rpc_params.hpp"
#include "legacy/command_receipts.hpp"
#include "legacy/method_families.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

// Settles the approvals waiting in the engine's state. A plain reply only takes the waiting entry
// out, while a reply with forTask also stores a permission under the session id, which a
// revocation erases again. Grant and revocation both run inside once_per_command and announce the
// new state before they answer. Parameters are checked before an entry is taken, so a request
// refused by those checks leaves the approval waiting.
constexpr long long kMaxTaskPermissionSeconds = 15 * 60;

json pending_approval(const LegacyCall& call) {
  auto& approvals = call.engine.state.approvals;
  const auto found = approvals.find(string_param(call.params, "approvalId"));
  if (found == approvals.end()) fail(kInvalidParams, "No such approval is waiting");
  json request = found->second;
  approvals.erase(found);
  return request;
}

json inactive_state() {
  return {{"active", false}, {"toolFamilies", json::array()}, {"expiresAt", nullptr}, {"canRevoke", false}};
}

// The session id goes into a copy, so it appears in the event but not in the stored or returned
// state.
void announce_state(const LegacyCall& call, const std::string& session_id, const json& state) {
  json event = state;
  event["sessionId"] = session_id;
  call.engine.announce("event.task_approval_state", event);
}

json grant_for_task(const LegacyCall& call) {
  const std::string session_id = string_param(call.params, "sessionId");
  string_param(call.params, "commandId");
  if (string_param(call.params, "scope") != "session" || !bool_param(call.params, "allow")) refuse_params();
  const auto& approvals = call.engine.state.approvals;
  const auto found = approvals.find(string_param(call.params, "approvalId"));
  if (found == approvals.end() || found->second.value("sessionId", "") != session_id ||
      !found->second.value("allowForTask", false)) {
    fail(kInvalidParams, "No task permission is offered for this approval");
  }
  // Taking the request erases its entry, so found is invalid from here on; the offer is a copy and
  // stays usable.
  const json offer = pending_approval(call).value("taskApproval", json::object());
  // Whole seconds under a cap: 90500 ms gives 90, one hour gives 900, and a missing durationMs
  // gives 0, so the permission expires at once.
  const long long seconds = std::min(offer.value("durationMs", 0LL) / 1000, kMaxTaskPermissionSeconds);
  const json state = {{"active", true},
                      {"toolFamilies", json::array({offer.value("toolFamily", "bash")})},
                      {"expiresAt", iso_time_from_now(seconds)},
                      {"canRevoke", true}};
  call.engine.state.task_approvals[session_id] = state;
  announce_state(call, session_id, state);
  return {{"taskApprovalState", state}};
}

json reply(const LegacyCall& call) {
  if (call.params.value("forTask", false)) return once_per_command(call, [&] { return grant_for_task(call); });
  // Neither value changes the answer. They are read before the approval is taken so that a bad one
  // does not use it up.
  bool_param(call.params, "allow");
  bool_param(call.params, "always");
  pending_approval(call);
  return json::object();
}

json revoke(const LegacyCall& call) {
  return once_per_command(call, [&] {
    const std::string session_id = string_param(call.params, "sessionId");
    string_param(call.params, "commandId");
    // Nothing erased means the session held no permission, and then no event is sent.
    if (!call.engine.state.task_approvals.erase(session_id)) fail(kInvalidParams, "No task permission to revoke");
    announce_state(call, session_id, inactive_state());
    return json({{"taskApprovalState", inactive_state()}});
  });
}

}  // namespace

void add_approval_methods(LegacyMethodTable& table) {
  table["approval.reply"] = reply;
  table["session.task-approval.revoke"] = revoke;
}

}  // namespace tavo::fake_engine
