/*
 * Connects the JSON-RPC layer to one LegacyEngine: it checks the handshake token, finds the
 * handler for a method, and sends scripted notifications to a single peer, either through the
 * ordered stream or past it.
 */
#include "legacy/legacy_protocol.hpp"

namespace tavo::fake_engine {

bool LegacyProtocol::admits(const nlohmann::json& handshake_params) const {
  const auto token = handshake_params.find("token");
  return token != handshake_params.end() && token->is_string() && *token == engine_.token;
}

RpcHandler LegacyProtocol::handler(const std::string& method) {
  if (!serves_method(engine_.scenario, method)) return {};
  const auto& methods = legacy_method_table();
  const auto entry = methods.find(method);
  if (entry == methods.end()) return {};
  // The closure refers to the table's entry without copying it, which holds because the table is
  // static. Withheld and unknown methods both got an empty handler above.
  return [this, &handle = entry->second](const nlohmann::json& params, RpcPeer& peer) {
    return handle(LegacyCall{params, engine_, peer});
  };
}

void LegacyProtocol::notify(RpcPeer& peer, const std::string& method, const nlohmann::json& params_patch) {
  nlohmann::json params = nlohmann::json::object();
  // Merging into an empty object drops null members: {"a": null, "b": 1} becomes {"b": 1}. The
  // cursor is therefore looked up in the patch, where an explicit null can still be seen.
  params.merge_patch(params_patch);
  const auto cursor = params_patch.find("deliveryCursor");
  if (cursor == params_patch.end()) {
    engine_.delivery.deliver(engine_.stream.append(method, std::move(params)), peer.sink());
    return;
  }
  // A scripted cursor goes out as written, outside the stream.
  if (cursor->is_null() || *cursor == false) params.erase("deliveryCursor");
  peer.send({{"jsonrpc", "2.0"}, {"method", method}, {"params", params}});
}

}  // namespace tavo::fake_engine
