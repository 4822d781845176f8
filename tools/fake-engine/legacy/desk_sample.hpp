#pragma once
// The desk's sample: a dozen tasks across every state, kind, risk, priority
// and severity, plus any extra open tasks the scenario asks for.
#include <nlohmann/json.hpp>

#include "legacy/desk_scenario.hpp"
#include "legacy/desk_state.hpp"

namespace tavo::fake_engine {

inline constexpr const char* kDeskActorId = "actor-avery";
inline constexpr const char* kDeskColleagueId = "actor-lin";

// The user's actor, in the role the scenario gives.
nlohmann::json desk_actor(const DeskScenario& scenario);

void seed_desk(DeskBoard& board, const DeskScenario& scenario, long long now_ms);

// The agents and circles the snapshot lists.
nlohmann::json desk_agents();
nlohmann::json desk_circles();

}  // namespace tavo::fake_engine
