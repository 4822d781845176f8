/*
 * Builds the agent catalogue and runtime records from a fixed list of runtimes. Availability is
 * looked up in that list both for new records and for checks on a requested runtime, so the two
 * agree.
 */
#include "legacy/agent_records.hpp"

#include <algorithm>

namespace tavo::fake_engine {

using nlohmann::json;

json agent_runtime_options() {
  return json::array({{{"id", "pi"}, {"label", "Pi"}, {"available", true}},
                      {{"id", "tavo"}, {"label", "Tavo"}, {"available", true}},
                      {{"id", "codex"}, {"label", "Codex"}, {"available", false}, {"reason", "not_installed"}}});
}

bool agent_runtime_available(const std::string& id) {
  for (const auto& option : agent_runtime_options()) {
    if (option["id"] == id) return option["available"].get<bool>();
  }
  // An unknown id gets the same answer as "codex", which is listed but not available.
  return false;
}

json agent_runtime_record(const std::string& ref, const std::string& space_id, const std::string& runtime_id,
                          long long revision) {
  // The caller supplies the revision, and availability is stored as it stands when the record is
  // made.
  return {{"version", 1},        {"runtimeId", runtime_id}, {"revision", revision},
          {"spaceId", space_id}, {"agentRef", ref},         {"available", agent_runtime_available(runtime_id)}};
}

json agent_catalog(const LegacyState& state) {
  json agents = json::array();
  const auto& dismissed = state.dismissed_agent_refs;
  for (const auto& agent : state.agents) {
    const std::string ref = agent.value("ref", "");
    // An agent without a spaceId belongs to the state's own space_id.
    const bool here = agent.value("spaceId", state.space_id) == state.active_space_id;
    if (here && std::find(dismissed.begin(), dismissed.end(), ref) == dismissed.end()) agents.push_back(agent);
  }
  // The agents are copies, so changing the answer leaves the state alone. The dismissed refs are
  // given as stored, not narrowed by Space.
  return {{"agents", agents},
          {"runtimeOptions", agent_runtime_options()},
          {"dismissedAgentRefs", state.dismissed_agent_refs}};
}

}  // namespace tavo::fake_engine
