#include "legacy/legacy_state.hpp"

#include "base/iso_time.hpp"
#include "base/random_ids.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

json message(const char* role, const char* text) {
  return {{"role", role}, {"text", text}, {"attachments", json::array()}};
}

LegacySession sample(const LegacyState& state, const char* title, long long age_seconds, json history) {
  LegacySession session;
  session.id = random_uuid();
  session.title = title;
  session.cwd = state.cwd;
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

LegacyState make_legacy_state(const std::string& cwd, bool needs_credentials) {
  LegacyState state;
  state.cwd = cwd;
  state.needs_credentials = needs_credentials;
  state.sessions.push_back(sample(state, "Draft the launch note", 600,
                                  {message("user", "Draft a short note announcing the new release."),
                                   message("assistant", "Here is a first draft in two short paragraphs.")}));
  state.sessions.push_back(sample(state, "Tidy the release checklist", 86'400,
                                  {message("user", "Which items on the release checklist are still open?"),
                                   message("assistant", "Two: signing the packages and reviewing the changelog.")}));
  return state;
}

}  // namespace tavo::fake_engine
