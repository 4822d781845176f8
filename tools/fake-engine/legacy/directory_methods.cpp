// Where conversations live: the personal Space, active, and one organization
// Space; no agents hired.
#include "jsonrpc/rpc_params.hpp"
#include "legacy/method_families.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

constexpr const char* kOrganizationSpaceId = "org-northwind";

json spaces(const LegacyCall& call) {
  optional_string_param(call.params, "cwd");
  const auto& state = call.engine.state;
  return {{"activeId", state.space_id},
          {"activeProfileId", state.profile_id},
          {"switchLocked", false},
          {"spaces",
           {{{"id", state.space_id},
             {"name", state.space_name},
             {"kind", "personal"},
             {"accessState", "valid"},
             {"profileId", state.profile_id},
             {"profileIds", {state.profile_id}},
             {"personalModelConnections", "allowed"},
             {"authoritative", false}},
            {{"id", kOrganizationSpaceId},
             {"name", "Northwind Research"},
             {"kind", "organization"},
             {"accessState", "valid"},
             {"profileId", "northwind"},
             {"profileIds", {"northwind"}},
             {"personalModelConnections", "blocked"},
             {"authoritative", true}}}}};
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
