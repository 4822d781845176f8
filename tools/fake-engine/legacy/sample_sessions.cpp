#include "legacy/sample_sessions.hpp"

#include "base/iso_time.hpp"
#include "base/random_ids.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

json message(const char* role, const char* text) {
  return {{"role", role}, {"text", text}, {"attachments", json::array()}};
}

LegacySession sample(const LegacyState& state, const char* title, const std::string& cwd, long long age_seconds,
                     json history) {
  LegacySession session;
  session.id = random_uuid();
  session.title = title;
  session.cwd = cwd;
  session.model = state.model;
  session.updated_at = iso_time_from_now(-age_seconds);
  session.history = std::move(history);
  return session;
}

}  // namespace

std::vector<LegacySession> sample_sessions(const LegacyState& state) {
  std::vector<LegacySession> sessions;
  // The personal workspace.
  sessions.push_back(sample(state, "Draft the launch note", state.cwd, 600,
                            {message("user", "Draft a short note announcing the new release."),
                             message("assistant", "Here is a first draft in two short paragraphs.")}));
  sessions.push_back(sample(state, "Tidy the release checklist", state.cwd, 86'400,
                            {message("user", "Which items on the release checklist are still open?"),
                             message("assistant", "Two: signing the packages and reviewing the changelog.")}));
  // Two project folders.
  sessions.push_back(sample(state, "Fix the flaky upload test", "/srv/projects/atlas-site", 1'800,
                            {message("user", "The upload test fails one run in ten. Find out why."),
                             message("assistant", "It races the thumbnail worker; I will add a wait on its queue.")}));
  sessions.push_back(sample(state, "Review the billing API", "/srv/projects/harbor-api", 7'200,
                            {message("user", "Review the new billing endpoints for missing checks."),
                             message("assistant", "Two endpoints accept a negative amount; details below.")}));
  // A chat gateway and a scheduled run.
  LegacySession gateway = sample(state, "Questions from the team chat", state.cwd, 3'600,
                                 {message("user", "When does the office close on Friday?"),
                                  message("assistant", "At four, an hour earlier than usual.")});
  gateway.source = "gateway";
  gateway.source_name = "Feishu";
  sessions.push_back(gateway);
  LegacySession cron = sample(state, "Morning digest", state.cwd, 43'200,
                              {message("user", "Summarise yesterday's changes."),
                               message("assistant", "Three merges, one release tag and no open incidents.")});
  cron.source = "cron";
  cron.job_id = "morning-digest";
  sessions.push_back(cron);
  return sessions;
}

}  // namespace tavo::fake_engine
