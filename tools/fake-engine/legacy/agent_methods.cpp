// The hired colleagues of the active Space: listing, hiring, editing,
// changing the runtime and dismissing, each write checked against the
// record's revision as the engine does.
#include <algorithm>
#include <regex>

#include "jsonrpc/rpc_errors.hpp"
#include "jsonrpc/rpc_params.hpp"
#include "legacy/method_families.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

constexpr int kStaleRevision = -32005;
const std::regex kUsername("[a-z0-9._-]{1,64}");

json runtime_options() {
  return json::array({{{"id", "pi"}, {"label", "Pi"}, {"available", true}},
                      {{"id", "tavo"}, {"label", "Tavo"}, {"available", true}},
                      {{"id", "codex"}, {"label", "Codex"}, {"available", false}}});
}

json catalog(const LegacyState& state) {
  json agents = json::array();
  for (const auto& agent : state.agents) {
    const std::string ref = agent.value("ref", "");
    const auto& dismissed = state.dismissed_agent_refs;
    const bool here = agent.value("spaceId", state.space_id) == state.active_space_id;
    if (here && std::find(dismissed.begin(), dismissed.end(), ref) == dismissed.end()) agents.push_back(agent);
  }
  return {
      {"agents", agents}, {"runtimeOptions", runtime_options()}, {"dismissedAgentRefs", state.dismissed_agent_refs}};
}

void scope_params(const json& params) {
  optional_string_param(params, "sessionId");
  optional_string_param(params, "cwd");
}

// The listed agent the change names, at the revision the change expects.
json& agent_at_revision(const LegacyCall& call) {
  scope_params(call.params);
  const std::string ref = string_param(call.params, "ref");
  const long long expected = integer_param(call.params, "expectedRevision");
  auto& agents = call.engine.state.agents;
  const auto& dismissed = call.engine.state.dismissed_agent_refs;
  auto found =
      std::find_if(agents.begin(), agents.end(), [&](const json& agent) { return agent.value("ref", "") == ref; });
  if (found == agents.end() || std::find(dismissed.begin(), dismissed.end(), ref) != dismissed.end()) {
    fail(kInvalidParams, "Unknown agent");
  }
  if (found->value("revision", 0LL) != expected) fail(kStaleRevision, "The agent changed since it was loaded");
  return *found;
}

void bump(json& agent) { agent["revision"] = agent.value("revision", 0LL) + 1; }

bool offered_runtime(const std::string& id) {
  for (const auto& option : runtime_options()) {
    if (option["id"] == id) return option["available"].get<bool>();
  }
  return false;
}

json list(const LegacyCall& call) {
  scope_params(call.params);
  return catalog(call.engine.state);
}

json create(const LegacyCall& call) {
  scope_params(call.params);
  auto& state = call.engine.state;
  const std::string id = string_param(call.params, "id");
  if (!std::regex_match(id, kUsername)) refuse_params();
  const auto profile = call.params.find("profile");
  if (profile == call.params.end() || !profile->is_object() || !profile->contains("displayName")) refuse_params();
  const auto runtime = optional_string_param(call.params, "runtimeId");
  if (runtime && !offered_runtime(*runtime)) fail(kInvalidParams, "The selected Runtime is not available");
  const std::string ref = "global:" + id;
  const bool taken = std::any_of(state.agents.begin(), state.agents.end(),
                                 [&](const json& agent) { return agent.value("ref", "") == ref; });
  if (taken) fail(kInvalidParams, "An agent with this username already exists");
  json identity = *profile;
  identity["version"] = 1;
  json agent = {{"ref", ref},
                {"name", id},
                {"description", optional_string_param(call.params, "description").value_or("")},
                {"scope", "global"},
                {"home", optional_string_param(call.params, "cwd").value_or(state.cwd)},
                {"spaceId", state.active_space_id},
                {"revision", 1},
                {"allowedActions", {"edit", "archive"}},
                {"runtimeId", runtime.value_or("pi")},
                {"identity", identity}};
  state.agents.push_back(agent);
  return {{"catalog", catalog(state)}, {"agent", agent}};
}

json update_profile(const LegacyCall& call) {
  json& agent = agent_at_revision(call);
  const auto profile = call.params.find("profile");
  if (profile == call.params.end() || !profile->is_object()) refuse_params();
  for (const auto& [key, value] : profile->items()) agent["identity"][key] = value;
  bump(agent);
  return {{"catalog", catalog(call.engine.state)}, {"agent", agent}};
}

json set_runtime(const LegacyCall& call) {
  json& agent = agent_at_revision(call);
  const std::string runtime = string_param(call.params, "runtimeId");
  if (!offered_runtime(runtime)) fail(kInvalidParams, "The selected Runtime is not available");
  agent["runtimeId"] = runtime;
  bump(agent);
  return {{"catalog", catalog(call.engine.state)}, {"agent", agent}};
}

json archive(const LegacyCall& call) {
  json& agent = agent_at_revision(call);
  bump(agent);
  call.engine.state.dismissed_agent_refs.push_back(agent["ref"].get<std::string>());
  return {{"catalog", catalog(call.engine.state)}};
}

}  // namespace

void add_agent_methods(LegacyMethodTable& table) {
  table["agents.list"] = list;
  table["agents.create"] = create;
  table["agents.update-profile"] = update_profile;
  table["agents.set-runtime"] = set_runtime;
  table["agents.archive"] = archive;
}

}  // namespace tavo::fake_engine
