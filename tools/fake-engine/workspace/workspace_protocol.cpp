/*
 * Connects the JSON-RPC layer to the method table: it checks the handshake token, finds the
 * handler for a method and runs it against the one engine held here.
 */
#include "workspace/workspace_protocol.hpp"

#include "workspace/notifications.hpp"

namespace tavo::fake_engine {

bool WorkspaceProtocol::admits(const nlohmann::json& handshake_params) const {
  const auto token = handshake_params.find("token");
  return token != handshake_params.end() && token->is_string() && *token == engine_.token;
}

RpcHandler WorkspaceProtocol::handler(const std::string& method) {
  const auto& methods = workspace_method_table();
  const auto entry = methods.find(method);
  if (entry == methods.end()) return {};
  if (!entry->second.capability.empty() && !engine_.announces(entry->second.capability)) return {};
  // The handler is held by reference into the static table, but the engine is reached through this
  // object, which must outlive the returned function.
  return [this, &handle = entry->second.handler](const nlohmann::json& params, RpcPeer&) {
    return handle(MethodCall{params, engine_});
  };
}

void WorkspaceProtocol::notify(RpcPeer& peer, const std::string& method, const nlohmann::json& params_patch) {
  peer.send(notification_message(method, params_patch, engine_.workspace));
}

}  // namespace tavo::fake_engine
