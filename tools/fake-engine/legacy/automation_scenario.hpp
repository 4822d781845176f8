#pragma once
// The scenario keys of scheduled work and delegated agent teams, under
// "legacy":
//
//   "scheduler": null | {...}      null leaves `scheduler` out of
//                                  `automation.list`; an object is a JSON
//                                  merge patch over the healthy record, such
//                                  as {"supported": false} or
//                                  {"healthy": false, "status": "offline"}
//   "teamBudgetExhausted": true    every agent team's budget is spent:
//                                  `session.agents.list` says so and
//                                  `session.agents.spawn` is refused
//   "colleagueJobs": true          the sample adds jobs owned by colleagues
//
// An engine without `automation.list` or the team methods is scripted by
// withholding them under "capabilities.methods".
#include <nlohmann/json.hpp>
#include <optional>

namespace tavo::fake_engine {

struct AutomationScript {
  // Nothing: no scheduler record.
  std::optional<nlohmann::json> scheduler_patch = nlohmann::json::object();
  bool team_budget_exhausted = false;
  bool colleague_jobs = false;
};

// Reads the keys from the "legacy" object; throws for a mistyped one.
AutomationScript load_automation_script(const nlohmann::json& legacy);

}  // namespace tavo::fake_engine
