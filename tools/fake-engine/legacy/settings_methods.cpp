// Settings the older engine keeps apart from its model routes.
#include "jsonrpc/rpc_params.hpp"
#include "legacy/method_families.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

// The retired group scene: whatever the scenario says it reports.
json stop_wechat_group(const LegacyCall& call) {
  optional_string_param(call.params, "cwd");
  json answer = {{"active", false}};
  answer.merge_patch(call.engine.scenario.wechat_group_stop.value_or(json::object()));
  return answer;
}

}  // namespace

void add_settings_methods(LegacyMethodTable& table) { table["settings.wechat-group.stop"] = stop_wechat_group; }

}  // namespace tavo::fake_engine
