// The model connections: one personal connection, signed in unless the
// scenario says the engine needs credentials; one enterprise connection when
// the scenario enrolls it.
#include "jsonrpc/rpc_params.hpp"
#include "legacy/method_families.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

json providers(const LegacyCall& call) {
  // Read but not used: the answer is the same for each folder.
  optional_string_param(call.params, "cwd");
  const auto& state = call.engine.state;
  const bool signed_in = !state.needs_credentials;
  // An explicit array, because a default `json` is null and an empty list would then be sent as
  // null.
  json connections = json::array();
  // Without credentials the list stays empty, while `current` below still names the connection,
  // with `authenticated` false.
  if (signed_in) {
    connections.push_back({{"id", state.profile_id},
                           {"label", "OpenAI"},
                           {"provider", state.provider},
                           {"model", state.model},
                           {"baseURL", "https://api.openai.com/v1"},
                           {"active", true},
                           {"authenticated", true},
                           {"capabilities", {{"imageInput", true}}}});
  }
  // `switchLocked` is fixed here, whereas `organizations` reports it from the state.
  return {{"current",
           {{"profileId", state.profile_id},
            {"provider", state.provider},
            {"model", state.model},
            {"authenticated", signed_in},
            {"tokenExpired", false},
            {"environmentOverride", false}}},
          {"connections", connections},
          {"switchLocked", false}};
}

json organizations(const LegacyCall& call) {
  optional_string_param(call.params, "cwd");
  json connections = json::array();
  // The entry is a fixed one: the state decides whether it appears, not what it holds.
  if (call.engine.state.organization_connected) {
    connections.push_back({{"id", "northwind"},
                           {"label", "Northwind Research"},
                           {"gatewayUrl", "https://gateway.northwind.example"},
                           {"gatewayHost", "gateway.northwind.example"},
                           {"enrolledAt", "2026-01-05T09:00:00Z"},
                           {"accessState", "valid"},
                           {"active", false},
                           {"spaceId", "org-northwind"},
                           {"tenantId", "northwind"},
                           {"model", "gpt-5"},
                           {"availableModels", {"gpt-5"}}});
  }
  // Called after the enrolled connection is in, so the list it gets already holds that entry.
  add_desk_organizations(call.engine, connections);
  return {{"connections", connections}, {"switchLocked", call.engine.state.switch_locked}};
}

// The retired group scene: whatever the scenario says it reports.
json stop_wechat_group(const LegacyCall& call) {
  optional_string_param(call.params, "cwd");
  json answer = {{"active", false}};
  // Applied as a JSON merge patch. With nothing scripted the answer stays {"active": false};
  // {"active": true} replaces the value, {"active": null} removes the member and leaves {}, and
  // other members are added beside it.
  answer.merge_patch(call.engine.scenario.wechat_group_stop.value_or(json::object()));
  return answer;
}

}  // namespace

void add_settings_methods(LegacyMethodTable& table) {
  table["settings.wechat-group.stop"] = stop_wechat_group;
  table["settings.providers.list"] = providers;
  table["settings.organizations.list"] = organizations;
}

}  // namespace tavo::fake_engine
