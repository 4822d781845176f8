#pragma once
// The scheduled jobs, their runs and one conversation's agent team that
// every older engine starts with, the same in every test. Times are relative
// to the start, so "today" and "tomorrow" read the same on every day.
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "legacy/legacy_state.hpp"

namespace tavo::fake_engine {

// Every schedule form, state, skip code and delivery form, in one list.
nlohmann::json sample_automation_jobs(const LegacyState& state);

// Runs of those jobs, of source "cron", each readable as a conversation.
std::vector<LegacySession> sample_scheduled_runs(const LegacyState& state);

// The team of the first sample conversation: members, code tasks, a room.
std::map<std::string, nlohmann::json> sample_agent_teams(const LegacyState& state);

}  // namespace tavo::fake_engine
