// A conversation's own route: its model and reasoning effort, its permission
// mode, and the project files the composer completes after "@".
#include <algorithm>

#include "jsonrpc/rpc_errors.hpp"
#include "jsonrpc/rpc_params.hpp"
#include "legacy/method_families.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

constexpr int kBusy = -32002;

const std::vector<std::string> kApprovalModes = {"suggest", "auto-edit", "full-auto"};
const std::vector<std::string> kEfforts = {"low", "medium", "high"};

// The reference leads to the engine's own session, so what a caller assigns through it lasts
// beyond the call. An unknown id ends here, and callers need no null check.
LegacySession& session_of(const LegacyCall& call) {
  LegacySession* session = call.engine.state.session(string_param(call.params, "sessionId"));
  if (!session) fail(kInvalidParams, "Unknown session");
  return *session;
}

bool contains(const std::vector<std::string>& list, const std::string& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// All refusals come before the first assignment, so a refused call leaves both model and effort as
// they were. A non-empty task_state counts as busy.
json set_model(const LegacyCall& call) {
  LegacySession& session = session_of(call);
  const auto model = string_param(call.params, "model");
  const auto effort = optional_string_param(call.params, "effort");
  if (!contains(conversation_models(call.engine, session), model)) fail(kInvalidParams, "Unknown model " + model);
  // An empty effort passes as well as an absent one; both clear the stored effort, and the reply
  // then gives null instead of an empty string.
  if (effort && !effort->empty() && !contains(kEfforts, *effort)) fail(kInvalidParams, "Unknown effort " + *effort);
  if (!session.task_state.empty()) fail(kBusy, "The conversation is busy; try again after this turn.");
  session.model = model;
  session.effort = effort.value_or("");
  return {{"model", session.model}, {"effort", session.effort.empty() ? json() : json(session.effort)}};
}

// Unlike set_model, this does not look at task_state, so the mode can change while a turn runs.
json set_approval(const LegacyCall& call) {
  LegacySession& session = session_of(call);
  const auto approval = string_param(call.params, "approval");
  if (!contains(kApprovalModes, approval)) refuse_params();
  session.approval = approval;
  return {{"approval", session.approval}};
}

}  // namespace

void add_runtime_methods(LegacyMethodTable& table) {
  table["session.set-model"] = set_model;
  table["session.set-approval"] = set_approval;
}

}  // namespace tavo::fake_engine
