/*
 * Reads call parameters and resolves them to engine objects, or refuses by throwing an RpcFailure
 * with a code. The helpers build on one another: current_space adds a generation check to
 * space_of, and guarded_colleague adds revision checks to colleague_of. They return references, so
 * a method works on the object that was looked up, not on a copy.
 */
#include "workspace/method_params.hpp"

namespace tavo::fake_engine {

// Since this never returns, callers can dereference a pointer straight after a null check that
// refuses.
void refuse(const std::string& code, int rpc_code) { throw RpcFailure(coded_error(code, rpc_code)); }

std::string string_param(const MethodCall& call, const char* name) { return string_param(call.params, name); }

long long integer_param(const MethodCall& call, const char* name) { return integer_param(call.params, name); }

bool bool_param(const MethodCall& call, const char* name) { return bool_param(call.params, name); }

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
  // The lookup comes first, so an unknown colleague gives "agent_unavailable". Both numbers must
  // match, and a wrong configRevision refuses before agentEpoch is read.
  if (integer_param(call, "configRevision") != colleague.config_revision ||
      integer_param(call, "agentEpoch") != colleague.agent_epoch) {
    refuse("state_changed");
  }
  return colleague;
}

// Only equality passes: with revision 4, sending 3 or 5 is refused.
void check_revision(const MethodCall& call, long long revision, const char* name) {
  if (integer_param(call, name) != revision) refuse("state_changed");
}

}  // namespace tavo::fake_engine
