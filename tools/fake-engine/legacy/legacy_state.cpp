/*
 * Builds the sample state and turns its conversations into the JSON records the engine answers.
 * make_legacy_state fills one LegacyState step by step, and session() later finds a conversation
 * or scheduled run inside it, to read or change in place. The two record builders only read the
 * session they are given.
 */
#include "legacy/legacy_state.hpp"

#include "legacy/sample_automations.hpp"
#include "legacy/sample_sessions.hpp"

namespace tavo::fake_engine {

using nlohmann::json;

// The session's own Space wins over the space_id argument, while profile_id is written as passed.
// An empty agent_ref, source_name or job_id becomes null.
json LegacySession::record(const std::string& profile_id, const std::string& space_id) const {
  return {{"id", id},
          {"title", title},
          {"cwd", cwd},
          {"model", model},
          {"approval", approval},
          {"profileId", profile_id},
          {"spaceId", this->space_id.empty() ? space_id : this->space_id},
          {"updatedAt", updated_at},
          {"source", source},
          {"agentRef", agent_ref.empty() ? json() : json(agent_ref)},
          {"archived", archived},
          {"sourceName", source_name.empty() ? json() : json(source_name)},
          {"jobId", job_id.empty() ? json() : json(job_id)}};
}

json task_state_of(const LegacySession& session) {
  return {{"sessionId", session.id},           {"turnId", session.turn_id},
          {"state", session.task_state},       {"phase", session.task_state == "waiting" ? "waiting" : "working"},
          {"updatedAt", session.updated_at},   {"brief", {{"goal", session.title}}},
          {"streamId", "tasks:" + session.id}, {"sequence", session.task_sequence}};
}

// The pointer aims into one of the two vectors, so adding or removing entries there can invalidate
// it. Conversations are searched before scheduled runs.
LegacySession* LegacyState::session(const std::string& id) {
  for (auto& session : sessions) {
    if (session.id == id) return &session;
  }
  for (auto& run : scheduled_runs) {
    if (run.id == id) return &run;
  }
  return nullptr;
}

LegacyState make_legacy_state(const std::string& cwd, bool needs_credentials) {
  LegacyState state;
  state.cwd = cwd;
  state.needs_credentials = needs_credentials;
  // The sample builders receive the state as filled so far, so cwd has to be set before them.
  state.sessions = sample_sessions(state);
  state.agents = sample_agents(state);
  state.automation_jobs = sample_automation_jobs(state);
  state.scheduled_runs = sample_scheduled_runs(state);
  state.agent_teams = sample_agent_teams(state);
  return state;
}

}  // namespace tavo::fake_engine
