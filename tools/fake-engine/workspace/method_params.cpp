#include "workspace/method_params.hpp"

namespace tavo::fake_engine {

void refuse(const std::string& code, int rpc_code) { throw RpcFailure(coded_error(code, rpc_code)); }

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

bool bool_param(const MethodCall& call, const char* name) {
  const auto value = call.params.find(name);
  if (value == call.params.end() || !value->is_boolean()) refuse("parameters_invalid", kInvalidParams);
  return value->get<bool>();
}

void require_approved(const MethodCall& call, const char* name) {
  if (!bool_param(call, name)) refuse("approval_required");
}

FakeSpace& space_of(const MethodCall& call) {
  FakeSpace* space = call.engine.workspace.space(string_param(call, "workspaceId"));
  if (!space) refuse("workspace_unavailable");
  return *space;
}

FakeColleague& colleague_of(const MethodCall& call, FakeSpace& space) {
  FakeColleague* colleague = space.colleague(string_param(call, "agentId"));
  if (!colleague) refuse("agent_unavailable");
  return *colleague;
}

FakeSpace& current_space(const MethodCall& call) {
  FakeSpace& space = space_of(call);
  if (string_param(call, "expectedGeneration") != space.resource_generation) refuse("workspace_generation_changed");
  return space;
}

FakeColleague& guarded_colleague(const MethodCall& call, FakeSpace& space) {
  FakeColleague& colleague = colleague_of(call, space);
  if (integer_param(call, "configRevision") != colleague.config_revision ||
      integer_param(call, "agentEpoch") != colleague.agent_epoch) {
    refuse("state_changed");
  }
  return colleague;
}

void check_revision(const MethodCall& call, long long revision, const char* name) {
  if (integer_param(call, name) != revision) refuse("state_changed");
}

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace tavo::fake_engine
