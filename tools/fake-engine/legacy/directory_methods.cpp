// Where conversations live: the personal Space alone, with no agents hired.
#include "jsonrpc/rpc_params.hpp"
#include "legacy/method_families.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

json spaces(const LegacyCall& call) {
  optional_string_param(call.params, "cwd");
  const auto& state = call.engine.state;
  return {{"activeId", state.space_id},
          {"activeProfileId", state.profile_id},
          {"switchLocked", false},
          {"spaces",
           {{{"id", state.space_id},
             {"name", "Personal"},
             {"kind", "personal"},
             {"accessState", "valid"},
             {"profileId", state.profile_id},
             {"profileIds", {state.profile_id}},
             {"personalModelConnections", "allowed"},
             {"authoritative", false}}}}};
}

json agents(const LegacyCall& call) {
  optional_string_param(call.params, "sessionId");
  optional_string_param(call.params, "cwd");
  return {{"agents", json::array()}, {"runtimeOptions", json::array()}, {"dismissedAgentRefs", json::array()}};
}

}  // namespace

void add_directory_methods(LegacyMethodTable& table) {
  table["spaces.list"] = spaces;
  table["agents.list"] = agents;
}

}  // namespace tavo::fake_engine
