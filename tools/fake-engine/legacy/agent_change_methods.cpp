// Hiring, editing, re-running and dismissing colleagues. Every write names
// the revision it was made against, as the engine checks, and a hire from a
// talent blueprint carries a provenance record of a fixed form.
#include <algorithm>
#include <regex>

#include "jsonrpc/rpc_errors.hpp"
#include "jsonrpc/rpc_params.hpp"
#include "legacy/agent_records.hpp"
#include "legacy/method_families.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

// Answers a write whose expected revision differs from the stored one, for the agent as well as
// for its runtime record.
constexpr int kStaleRevision = -32005;
constexpr const char* kProvenanceFeature = "agent.blueprint-provenance.v1";
const std::regex kUsername("[a-z0-9._-]{1,64}");
// Two or three path segments must follow the prefix: "agency-agents/a/b" fits, "agency-agents/a"
// does not. A segment cannot start with a hyphen.
const std::regex kBlueprintId("agency-agents(-zh)?(/[a-z0-9][a-z0-9-]*){2,3}");
const std::regex kVersion("[0-9]+\\.[0-9]+\\.[0-9]+");
const std::regex kRevision("[0-9a-f]{40}");
// Whitespace, a query or a fragment anywhere in the address makes it invalid.
const std::regex kSource("https://[^\\s?#]+");

// The values are discarded; reading them only refuses a member that is present but no string.
void scope_params(const json& params) {
  optional_string_param(params, "sessionId");
  optional_string_param(params, "cwd");
}

bool text_of(const json& record, const char* key, const std::regex& form) {
  const auto found = record.find(key);
  // The whole text must match the form, not just a part of it.
  return found != record.end() && found->is_string() && std::regex_match(found->get<std::string>(), form);
}

// The blueprint's id when its provenance record has the form the engine
// verifies; the call is refused otherwise.
std::string verified_blueprint(const LegacyCall& call, const json& blueprint) {
  // Without the announced feature even a well-formed blueprint is refused, so the scenario's
  // feature list decides whether such hires work.
  const auto announced = call.engine.scenario.features.announced(legacy_feature_names());
  if (std::find(announced.begin(), announced.end(), kProvenanceFeature) == announced.end()) {
    fail(kInvalidParams, "This engine does not verify blueprint provenance");
  }
  const auto publisher = blueprint.find("publisher");
  // The object check comes first because value() throws on anything else, while find merely
  // reports nothing found.
  const bool valid = blueprint.is_object() && text_of(blueprint, "id", kBlueprintId) &&
                     text_of(blueprint, "version", kVersion) && text_of(blueprint, "sourceRevision", kRevision) &&
                     text_of(blueprint, "source", kSource) && publisher != blueprint.end() && publisher->is_string() &&
                     !publisher->get<std::string>().empty() && blueprint.value("license", "") == "MIT";
  if (!valid) fail(kInvalidParams, "The blueprint provenance is not valid");
  return blueprint["id"].get<std::string>();
}

json identity_from(const json& params) {
  const auto profile = params.find("profile");
  if (profile == params.end() || !profile->is_object()) refuse_params();
  const auto name = profile->find("displayName");
  if (name == profile->end() || !name->is_string() || name->get<std::string>().empty()) refuse_params();
  // The whole profile is copied, so members not checked here are kept. The version is overwritten
  // whatever was sent, while a source is filled in only when absent.
  json identity = *profile;
  identity["version"] = 1;
  if (!identity.contains("source")) identity["source"] = "tavo";
  return identity;
}

// The listed agent the change names, at the revision the change expects.
json& agent_at_revision(const LegacyCall& call, const char* revision_key) {
  scope_params(call.params);
  const std::string ref = string_param(call.params, "ref");
  const long long expected = integer_param(call.params, revision_key);
  // The result refers into this vector, so callers edit the stored agent in place. Adding to the
  // vector while holding the reference could leave it dangling.
  auto& agents = call.engine.state.agents;
  const auto& dismissed = call.engine.state.dismissed_agent_refs;
  auto found =
      std::find_if(agents.begin(), agents.end(), [&](const json& agent) { return agent.value("ref", "") == ref; });
  // A dismissed agent is still in the vector but is treated as unknown, so it cannot be edited or
  // dismissed again.
  if (found == agents.end() || std::find(dismissed.begin(), dismissed.end(), ref) != dismissed.end()) {
    fail(kInvalidParams, "Unknown agent");
  }
  // With revision 3 stored, a change expecting 2 is refused as stale. An agent without a revision
  // counts as 0.
  if (found->value("revision", 0LL) != expected) fail(kStaleRevision, "The agent changed since it was loaded");
  return *found;
}

void bump(json& agent) { agent["revision"] = agent.value("revision", 0LL) + 1; }

// Every check comes before the push at the end, so a refused hire leaves the list as it was.
json create(const LegacyCall& call) {
  scope_params(call.params);
  auto& state = call.engine.state;
  const std::string id = string_param(call.params, "id");
  if (!std::regex_match(id, kUsername)) refuse_params();
  json identity = identity_from(call.params);
  const auto runtime = optional_string_param(call.params, "runtimeId");
  if (runtime && !agent_runtime_available(*runtime)) fail(kInvalidParams, "The selected Runtime is not available");
  const auto blueprint = call.params.find("blueprint");
  // A null blueprint means the same as none.
  const bool from_blueprint = blueprint != call.params.end() && !blueprint->is_null();
  const std::string blueprint_id = from_blueprint ? verified_blueprint(call, *blueprint) : "";
  const std::string ref = "global:" + id;
  // Compares against the agents of every Space and the dismissed ones too, so archiving "ana" does
  // not free "global:ana" for a new hire.
  const bool taken = std::any_of(state.agents.begin(), state.agents.end(),
                                 [&](const json& agent) { return agent.value("ref", "") == ref; });
  if (taken) fail(kInvalidParams, "An agent with this username already exists");
  // The agent belongs to the active Space; it is personal when that is the state's own space_id,
  // and an organization's otherwise.
  const bool personal = state.active_space_id == state.space_id;
  json agent = {{"ref", ref},
                {"name", id},
                {"description", optional_string_param(call.params, "description").value_or("")},
                {"scope", "global"},
                {"home", optional_string_param(call.params, "cwd").value_or(state.cwd)},
                {"spaceId", state.active_space_id},
                {"owner", personal ? "personal" : "organization"},
                {"revision", 1},
                {"allowedActions", {"edit_profile", "archive"}},
                {"runtime", agent_runtime_record(ref, state.active_space_id, runtime.value_or("pi"), 1)},
                {"identity", identity}};
  // Only the verified id is kept from the provenance record.
  if (from_blueprint) agent["blueprint"] = {{"id", blueprint_id}};
  state.agents.push_back(agent);
  // The catalog is built after the push, so it already lists the new agent.
  return {{"catalog", agent_catalog(state)}, {"agent", agent}};
}

// `execution` sets the model and effort; null returns either to the Space default.
void apply_execution(json& agent, const json& params) {
  const auto execution = params.find("execution");
  if (execution == params.end()) return;
  if (!execution->is_object()) refuse_params();
  for (const char* key : {"model", "reasoningEffort"}) {
    const auto value = execution->find(key);
    // An absent key leaves the current setting alone, unlike null, which erases it.
    if (value == execution->end()) continue;
    if (value->is_null()) {
      agent.erase(key);
    } else if (value->is_string()) {
      agent[key] = *value;
    } else {
      refuse_params();
    }
  }
}

json update_profile(const LegacyCall& call) {
  json& agent = agent_at_revision(call, "expectedRevision");
  // Read before anything is changed, so an invalid profile leaves the agent untouched. The new
  // identity replaces the old one whole instead of being merged into it.
  json identity = identity_from(call.params);
  apply_execution(agent, call.params);
  agent["identity"] = identity;
  bump(agent);
  return {{"catalog", agent_catalog(call.engine.state)}, {"agent", agent}};
}

// Two revisions guard this change: expectedAgentRevision is the agent's, and expectedRevision here
// is the runtime record's. With the agent at 4 and its runtime at 2, success leaves them at 5 and
// 3.
json set_runtime(const LegacyCall& call) {
  json& agent = agent_at_revision(call, "expectedAgentRevision");
  const long long expected_runtime = integer_param(call.params, "expectedRevision");
  const std::string runtime = string_param(call.params, "runtimeId");
  const json current = agent.value("runtime", json::object());
  // An agent without a runtime record counts as having runtime revision 0.
  if (current.value("revision", 0LL) != expected_runtime) {
    fail(kStaleRevision, "The agent's runtime changed since it was loaded");
  }
  if (!agent_runtime_available(runtime)) fail(kInvalidParams, "The selected Runtime is not available");
  agent["runtime"] =
      agent_runtime_record(agent["ref"].get<std::string>(), agent.value("spaceId", call.engine.state.space_id), runtime,
                           expected_runtime + 1);
  bump(agent);
  return {{"catalog", agent_catalog(call.engine.state)}, {"agent", agent}};
}

json archive(const LegacyCall& call) {
  json& agent = agent_at_revision(call, "expectedRevision");
  bump(agent);
  // The record itself stays in state.agents; agent_catalog leaves it out because its ref is in
  // this list. The push therefore comes before the catalog is built.
  call.engine.state.dismissed_agent_refs.push_back(agent["ref"].get<std::string>());
  return {{"catalog", agent_catalog(call.engine.state)}};
}

}  // namespace

void add_agent_change_methods(LegacyMethodTable& table) {
  // These entries are the way in to the functions above, which are local to this namespace;
  // assigning replaces an earlier entry of the same name.
  table["agents.create"] = create;
  table["agents.update-profile"] = update_profile;
  table["agents.set-runtime"] = set_runtime;
  table["agents.archive"] = archive;
}

}  // namespace tavo::fake_engine
