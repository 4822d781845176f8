#pragma once
// Reading a method's parameters and refusing the call the way the Core does:
// with a catalogue code, so the desktop shows the refusal's own text.
#include <nlohmann/json.hpp>
#include <string>

#include "base/trimmed.hpp"
#include "jsonrpc/rpc_errors.hpp"
#include "jsonrpc/rpc_params.hpp"
#include "workspace/workspace_engine.hpp"

namespace tavo::fake_engine {

[[noreturn]] void refuse(const std::string& code, int rpc_code = kEngineError);

std::string string_param(const MethodCall& call, const char* name);
long long integer_param(const MethodCall& call, const char* name);
bool bool_param(const MethodCall& call, const char* name);
// Refuses with "approval_required" unless the parameter is exactly true.
void require_approved(const MethodCall& call, const char* name = "approved");

FakeSpace& space_of(const MethodCall& call);
FakeColleague& colleague_of(const MethodCall& call, FakeSpace& space);
// The Workspace named by `workspaceId`, refused with
// "workspace_generation_changed" when `expectedGeneration` is stale.
FakeSpace& current_space(const MethodCall& call);
// A colleague's settings are guarded by its configRevision and agentEpoch.
FakeColleague& guarded_colleague(const MethodCall& call, FakeSpace& space);
// Refuses with "state_changed" unless `expectedRevision` equals `revision`.
void check_revision(const MethodCall& call, long long revision, const char* name = "expectedRevision");

}  // namespace tavo::fake_engine
