// Listing the colleagues of the active Space; their changes are
// agent_change_methods.cpp.
#include "jsonrpc/rpc_params.hpp"
#include "legacy/agent_records.hpp"
#include "legacy/method_families.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

json list(const LegacyCall& call) {
  optional_string_param(call.params, "sessionId");
  optional_string_param(call.params, "cwd");
  return agent_catalog(call.engine.state);
}

}  // namespace

void add_agent_methods(LegacyMethodTable& table) { table["agents.list"] = list; }

}  // namespace tavo::fake_engine
