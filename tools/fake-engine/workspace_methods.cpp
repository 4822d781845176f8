/*
 * Answers the workspace RPC calls from the state held by the engine. The helpers look up
 * parameters, spaces and colleagues and throw an RpcFailure when one is missing, so a handler that
 * reaches its first write has passed its checks. Writes are announced afterwards, and the select
 * and snapshot calls answer with a view of one space and one colleague.
 */
#include "workspace_methods.hpp"

#include <string>

#include "rpc_errors.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

// Compared with std::string::size, so it counts bytes: 40 two-byte UTF-8 letters already fill it.
constexpr std::size_t kMaxLabelLength = 80;

[[noreturn]] void refuse(const std::string& code, int rpc_code = kEngineError) { throw RpcFailure(coded_error(code, rpc_code)); }

std::string string_param(const MethodCall& call, const char* name) {
  const auto value = call.params.find(name);
  if (value == call.params.end() || !value->is_string()) refuse("parameters_invalid", kInvalidParams);
  return value->get<std::string>();
}

long long integer_param(const MethodCall& call, const char* name) {
  const auto value = call.params.find(name);
  if (value == call.params.end() || !value->is_number_integer()) refuse("parameters_invalid", kInvalidParams);
  return value->get<long long>();
}

FakeSpace& space_of(const MethodCall& call) {
  FakeSpace* space = call.engine.workspace.space(string_param(call, "workspaceId"));
  if (!space) refuse("workspace_unavailable");
  return *space;
}

const FakeColleague& colleague_of(const MethodCall& call, const FakeSpace& space) {
  const FakeColleague* colleague = space.colleague(string_param(call, "agentId"));
  if (!colleague) refuse("agent_unavailable");
  return *colleague;
}

// The caller sends the directory revision it last saw, and any difference refuses the call: at
// revision 4, both 3 and 5 fail.
void check_directory_revision(const MethodCall& call) {
  if (integer_param(call, "expectedRevision") != call.engine.workspace.revision) refuse("workspace_directory_changed");
}

// For "  a b " first is 2 and the last kept index is 4, so three characters remain. Blank text
// returns early because substr would throw on npos.
std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Needs selected_agent_id to name a colleague of this space, since the lookup result is
// dereferenced directly.
json selected_view(const MethodCall& call, const FakeSpace& space) {
  return call.engine.workspace.view(space, *space.colleague(space.selected_agent_id));
}

}  // namespace

json workspace_list(const MethodCall& call) { return call.engine.workspace.directory(); }

json workspace_create(const MethodCall& call) {
  const std::string label = trimmed(string_param(call, "label"));
  if (label.empty() || label.size() > kMaxLabelLength) refuse("workspace_create_invalid");
  check_directory_revision(call);
  auto& workspace = call.engine.workspace;
  const std::string id = workspace.add_space(label).workspace_id;
  // Raised before the announcement, so whoever reacts to it already finds the new revision.
  workspace.revision += 1;
  call.engine.announce_change(id);
  return {{"workspaceId", id}};
}

json workspace_select(const MethodCall& call) {
  FakeSpace& space = space_of(call);
  check_directory_revision(call);
  auto& workspace = call.engine.workspace;
  // Selecting the space that is already active changes nothing and announces nothing.
  if (workspace.active_workspace_id != space.workspace_id) {
    workspace.active_workspace_id = space.workspace_id;
    call.engine.announce_change(space.workspace_id);
  }
  return selected_view(call, space);
}

// Makes the same checks and gives the same answer as workspace_select, but leaves the active
// workspace alone.
json workspace_settings_select(const MethodCall& call) {
  const FakeSpace& space = space_of(call);
  check_directory_revision(call);
  return selected_view(call, space);
}

json workspace_agent_select(const MethodCall& call) {
  FakeSpace& space = space_of(call);
  // Compared before the agent lookup, so a stale generation is reported as such even when the
  // agent is gone too.
  if (string_param(call, "expectedGeneration") != space.resource_generation) refuse("workspace_generation_changed");
  const FakeColleague& colleague = colleague_of(call, space);
  if (space.selected_agent_id != colleague.agent_id) {
    space.selected_agent_id = colleague.agent_id;
    call.engine.announce_change(space.workspace_id, colleague.agent_id);
  }
  return call.engine.workspace.view(space, colleague);
}

json workspace_snapshot(const MethodCall& call) {
  const FakeSpace& space = space_of(call);
  return call.engine.workspace.view(space, colleague_of(call, space));
}

}  // namespace tavo::fake_engine
