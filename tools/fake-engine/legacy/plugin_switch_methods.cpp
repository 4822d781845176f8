// Turning an installed plugin on or off; `plugins.list` shows the switch.
#include "jsonrpc/rpc_params.hpp"
#include "legacy/settings_pages.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

json set(const LegacyCall& call) {
  const auto name = string_param(call.params, "name");
  const bool enabled = bool_param(call.params, "enabled");
  if (name != "slides" && name != "web.tools" && name != "ledger") fail(-32010, "unknown plugin " + name);
  pages_of(call.engine).plugin_enabled[name] = enabled;
  return {{"name", name}, {"enabled", enabled}};
}

}  // namespace

void add_plugin_switch_methods(LegacyMethodTable& table) { table["plugins.set"] = set; }

}  // namespace tavo::fake_engine
