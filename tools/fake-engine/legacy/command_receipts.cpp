/*
 * Remembers the first outcome of a command under its id and replays it for repeats. Whether that
 * happens depends on the features the scenario announces.
 */
#include "legacy/command_receipts.hpp"

#include <algorithm>

#include "jsonrpc/rpc_errors.hpp"
#include "jsonrpc/rpc_params.hpp"

namespace tavo::fake_engine {

using nlohmann::json;

bool announces_feature(const LegacyEngine& engine, const std::string& feature) {
  const auto features = engine.scenario.features.announced(legacy_feature_names());
  return std::find(features.begin(), features.end(), feature) != features.end();
}

json once_per_command(const LegacyCall& call, const std::function<json()>& act, const std::string& feature) {
  const auto command_id = optional_string_param(call.params, "commandId");
  if (!command_id || !announces_feature(call.engine, feature)) return act();
  auto& outcomes = call.engine.state.command_outcomes;
  if (const auto seen = outcomes.find(*command_id); seen != outcomes.end()) {
    // An entry holds either "error" or "result", so a replayed refusal is thrown just like the
    // first one.
    if (seen->second.contains("error")) throw RpcFailure(seen->second["error"]);
    return seen->second["result"];
  }
  try {
    json result = act();
    outcomes[*command_id] = {{"result", result}};
    return result;
  } catch (const RpcFailure& failure) {
    // Only an RpcFailure is kept. After another exception nothing is stored, and a retry runs the
    // command again.
    outcomes[*command_id] = {{"error", failure.error}};
    throw;
  }
}

}  // namespace tavo::fake_engine
