/*
 * Turns the scenario's legacy object into an AutomationScript, refusing a scheduler value of the
 * wrong type.
 */
#include "legacy/automation_scenario.hpp"

#include "base/scenario_keys.hpp"

namespace tavo::fake_engine {

using nlohmann::json;

AutomationScript load_automation_script(const json& legacy) {
  AutomationScript script;
  // Three cases: a missing key keeps the default empty patch, null clears it, and an object
  // replaces it.
  if (const auto* scheduler = member(legacy, "scheduler")) {
    if (!scheduler->is_null() && !scheduler->is_object()) bad_key("legacy.scheduler", "null or an object");
    script.scheduler_patch = scheduler->is_null() ? std::nullopt : std::optional<json>(*scheduler);
  }
  script.team_budget_exhausted = flag(legacy, "teamBudgetExhausted", "legacy");
  script.colleague_jobs = flag(legacy, "colleagueJobs", "legacy");
  return script;
}

}  // namespace tavo::fake_engine
