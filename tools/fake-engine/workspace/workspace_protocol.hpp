#pragma once
// The Workspace generation's side of the JSON-RPC layer: `initialize` must
// present the record's token, a method is served when the table holds it
// and `initialize` announced its capability, and scripted notifications
// start from valid records of this engine's Workspace.
#include <nlohmann/json.hpp>
#include <string>

#include "jsonrpc/rpc_protocol.hpp"
#include "workspace/workspace_engine.hpp"

namespace tavo::fake_engine {

class WorkspaceProtocol : public RpcProtocol {
 public:
  explicit WorkspaceProtocol(WorkspaceEngine engine) : engine_(std::move(engine)) {}

  WorkspaceEngine& engine() { return engine_; }

  bool admits(const nlohmann::json& handshake_params) const override;
  RpcHandler handler(const std::string& method) override;
  void notify(RpcPeer& peer, const std::string& method, const nlohmann::json& params_patch) override;

 private:
  WorkspaceEngine engine_;
};

}  // namespace tavo::fake_engine
