#pragma once
// The older generation's side of the JSON-RPC layer: `initialize` must
// present the record's token, a method is served when the table holds it
// and the scenario does not withhold it, and every notification is an event
// of the ordered stream.
#include <nlohmann/json.hpp>
#include <string>

#include "jsonrpc/rpc_protocol.hpp"
#include "legacy/legacy_engine.hpp"

namespace tavo::fake_engine {

class LegacyProtocol : public RpcProtocol {
 public:
  explicit LegacyProtocol(LegacyEngine& engine) : engine_(engine) {}

  bool admits(const nlohmann::json& handshake_params) const override;
  RpcHandler handler(const std::string& method) override;
  void notify(RpcPeer& peer, const std::string& method, const nlohmann::json& params_patch) override;

 private:
  LegacyEngine& engine_;
};

}  // namespace tavo::fake_engine
