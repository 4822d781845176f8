#include "legacy/legacy_state.hpp"

#include "base/iso_time.hpp"
#include "base/random_ids.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

json message(const char* role, const char* text) {
  return {{"role", role}, {"text", text}, {"attachments", json::array()}};
}

LegacySession sample(const LegacyState& state, const std::string& cwd, const char* title, long long age_seconds,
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

json LegacySession::record(const std::string& profile_id, const std::string& space_id) const {
  return {{"id", id},
          {"title", title},
          {"cwd", cwd},
          {"model", model},
          {"approval", approval},
          {"profileId", profile_id},
          {"spaceId", space_id},
          {"updatedAt", updated_at},
          {"source", "interactive"},
          {"agentRef", nullptr},
          {"archived", archived},
          {"sourceName", nullptr},
          {"jobId", nullptr}};
}

LegacySession* LegacyState::session(const std::string& id) {
  for (auto& session : sessions) {
    if (session.id == id) return &session;
  }
  return nullptr;
}

LegacyState make_legacy_state(const std::string& cwd, const std::string& home, bool needs_credentials) {
  LegacyState state;
  state.cwd = cwd;
  state.needs_credentials = needs_credentials;
  const std::string personal = home + "/.tavo/workspace";
  state.sessions.push_back(sample(state, personal, "Plan the team offsite", 300,
                                  {message("user", "Suggest three places for a two-day team offsite."),
                                   message("assistant", "Three options near the coast, each with meeting rooms.")}));
  state.sessions.push_back(sample(state, cwd, "Draft the launch note", 600,
                                  {message("user", "Draft a short note announcing the new release."),
                                   message("assistant", "Here is a first draft in two short paragraphs.")}));
  state.sessions.push_back(sample(state, personal, "Weekly reading list", 3'600,
                                  {message("user", "Collect this week's articles on local-first software."),
                                   message("assistant", "Five articles, grouped by topic.")}));
  state.sessions.push_back(sample(state, cwd, "Tidy the release checklist", 86'400,
                                  {message("user", "Which items on the release checklist are still open?"),
                                   message("assistant", "Two: signing the packages and reviewing the changelog.")}));
  return state;
}

}  // namespace tavo::fake_engine
