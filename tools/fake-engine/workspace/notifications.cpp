/*
 * Builds a JSON-RPC notification by taking default parameters for the method, filled from the
 * given workspace, and laying the caller's patch over them. The message has no id, as a
 * notification expects no reply.
 */
#include "workspace/notifications.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

json default_params(const std::string& method, const FakeWorkspace& workspace) {
  if (method == "workspace.changed") {
    return {{"workspaceId", workspace.workspace_id}, {"agentId", workspace.main_agent_id}};
  }
  if (method == "workspace.assistant.preview") {
    return {
        {"schemaVersion", 1},
        {"workspaceId", workspace.workspace_id},
        {"resourceGeneration", workspace.resource_generation},
        {"agentId", workspace.main_agent_id},
        {"sessionId", workspace.session_id},
        {"runId", workspace.run_id},
        {"attemptId", workspace.attempt_id},
        {"historyStart", 0},
        {"requestId", workspace.request_id},
        {"nativeTurnId", "turn-1"},
        {"itemId", "item-1"},
        {"seq", 1},
        {"text", "Working on it"},
        {"draft", true},
        {"evidenceVerified", false},
    };
  }
  return json::object();
}

}  // namespace

json notification_message(const std::string& method, const json& params_patch, const FakeWorkspace& workspace) {
  json params = default_params(method, workspace);
  // A null in the patch removes a key: {"text": "Done", "draft": null} on a preview changes the
  // text and drops draft. A patch that is not an object replaces the parameters outright.
  params.merge_patch(params_patch);
  return {{"jsonrpc", "2.0"}, {"method", method}, {"params", params}};
}

}  // namespace tavo::fake_engine
