/*
 * Builds sample conversations and the agent record that goes with some of them. The helper sample
 * fills the common fields; sample_sessions then sets source, agent, task or space on a few
 * sessions before adding them to the list. Conversation ids are derived from titles and stay the
 * same between calls, while task ids are random and times follow the clock.
 */
#include "legacy/sample_sessions.hpp"

#include "base/iso_time.hpp"
#include "base/random_ids.hpp"
#include "legacy/agent_records.hpp"

#include <cstdint>
#include <cstdio>

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

json message(const char* role, const char* text) {
  return {{"role", role}, {"text", text}, {"attachments", json::array()}};
}

// A conversation keeps its id when the engine starts again, as a real one's
// does: a UUID-shaped digest of its title.
std::string stable_id(const std::string& title) {
  // Two running values take in each byte of the title, giving 128 bits in all; overflow wraps, as
  // unsigned arithmetic is defined to. An edited title means a new id, and two equal titles would
  // share one.
  std::uint64_t high = 1469598103934665603ULL;
  std::uint64_t low = 0x9e3779b97f4a7c15ULL;
  // unsigned char keeps bytes above 127 from being sign-extended, which would make the id depend
  // on the platform's char.
  for (const unsigned char c : title) {
    high = (high ^ c) * 1099511628211ULL;
    low = (low ^ c) * 0x100000001b3ULL + 0x2545f4914f6cdd1dULL;
  }
  // Room for 32 digits and the closing zero. The format pads each half to 16 digits, so the fixed
  // positions used below hold even for a small value.
  char hex[33];
  std::snprintf(hex, sizeof hex, "%016llx%016llx", static_cast<unsigned long long>(high),
                static_cast<unsigned long long>(low));
  std::string id(hex);
  // Digits 12 and 16 open the third and fourth groups, where a UUID keeps its version and variant;
  // 4 and 8 make the digest read as a version 4 UUID.
  id[12] = '4';
  id[16] = '8';
  return id.substr(0, 8) + "-" + id.substr(8, 4) + "-" + id.substr(12, 4) + "-" + id.substr(16, 4) + "-" +
         id.substr(20, 12);
}

// age_seconds counts back from now and is negated here: 600 means ten minutes ago. Source, agent
// and space keep their LegacySession defaults unless the caller sets them.
LegacySession sample(const LegacyState& state, const char* title, const std::string& cwd, long long age_seconds,
                     json history) {
  LegacySession session;
  session.id = stable_id(title);
  session.title = title;
  session.cwd = cwd;
  session.model = state.model;
  session.updated_at = iso_time_from_now(-age_seconds);
  session.history = std::move(history);
  return session;
}

// Ties agent_ref in the colleague's conversations to the ref in sample_agents; both sides must use
// the same text.
constexpr const char* kColleagueRef = "global:mira";

// Describes a task halted at step 2 of 4 until the user acts. What it waits for comes in as
// dependency, whose fields differ by kind. The ids are new at each call, unlike the conversation
// ids.
json waiting_task(const char* objective, json dependency) {
  return {{"taskId", random_uuid()},
          {"turnId", random_uuid()},
          {"objective", objective},
          {"status", "waiting"},
          {"updatedAt", iso_time_from_now(-60)},
          {"checkpoint",
           {{"done", 2},
            {"total", 4},
            {"current", objective},
            {"completion", {{"state", "awaiting_user"}, {"dependency", std::move(dependency)}}}}}};
}

}  // namespace

// The order matters once these become state.sessions, because sample_agent_teams gives its team to
// the front entry.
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
  // push_back copies the session, so the extra fields must be set before it; later changes would
  // not reach the list.
  gateway.source = "gateway";
  gateway.source_name = "Feishu";
  sessions.push_back(gateway);
  LegacySession cron = sample(state, "Morning digest", state.cwd, 43'200,
                              {message("user", "Summarise yesterday's changes."),
                               message("assistant", "Three merges, one release tag and no open incidents.")});
  cron.source = "cron";
  // The id of a job in sample_automation_jobs. Unlike the sessions built there by run, this one is
  // given no run record.
  cron.job_id = "morning-digest";
  sessions.push_back(cron);
  // A hired colleague's conversations: one waiting on a choice, one on a
  // sign-in, both with a receipt in the reply.
  LegacySession choice = sample(state, "Pick the landing page layout", state.cwd, 900,
                                {message("user", "Propose two layouts for the landing page."),
                                 message("assistant",
                                         "Two layouts are ready: **Split hero** and **Long scroll**.\n\n"
                                         "Delivery receipt:\n- status: delivered\n- sessionId: mira-1")});
  choice.agent_ref = kColleagueRef;
  // A material_choice lists its options, and the same two names appear in the assistant's reply
  // above.
  choice.task = waiting_task("Choose a layout", {{"kind", "material_choice"},
                                                 {"detail", "Which layout should I build first?"},
                                                 {"options", {"Split hero", "Long scroll"}}});
  sessions.push_back(choice);
  LegacySession sign_in = sample(state, "Publish the design tokens", "/srv/projects/atlas-site", 5'400,
                                 {message("user", "Publish the new design tokens to the package registry."),
                                  message("assistant", "Publishing paused: the registry sign-in expired.")});
  sign_in.agent_ref = kColleagueRef;
  // A missing_secret has no options but a manualAction: a command to run, one to check the result,
  // and the phrase that resumes the task.
  sign_in.task =
      waiting_task("Publish the tokens", {{"kind", "missing_secret"},
                                          {"capability", "registry.example.com"},
                                          {"detail", "The access token has expired."},
                                          {"evidence", {"npm ERR! 401 access token expired"}},
                                          {"manualAction",
                                           {{"command", "npm login --registry https://registry.example.com"},
                                            {"verifyCommand", "npm whoami --registry https://registry.example.com"},
                                            {"resumePhrase", "I signed in to the registry"}}}});
  sessions.push_back(sign_in);
  // A conversation of the organization Space.
  LegacySession company = sample(state, "Quarterly research summary", "/srv/projects/northwind", 2'400,
                                 {message("user", "Summarise the quarter's research notes."),
                                  message("assistant", "Six themes stand out; the first two need funding.")});
  company.space_id = kOrganizationSpaceId;
  sessions.push_back(company);
  return sessions;
}

// The same reference and space id go into the record and into the call that builds its runtime, so
// the two agree. home and spaceId follow the state.
std::vector<json> sample_agents(const LegacyState& state) {
  return {{{"ref", kColleagueRef},
           {"name", "mira"},
           {"description", "Designs screens and keeps the design tokens"},
           {"scope", "global"},
           {"home", state.cwd},
           {"spaceId", state.space_id},
           {"owner", "personal"},
           {"revision", 1},
           {"allowedActions", {"edit_profile", "archive"}},
           {"model", "gpt-5"},
           {"reasoningEffort", "medium"},
           {"runtime", agent_runtime_record(kColleagueRef, state.space_id, "pi", 1)},
           {"identity",
            {{"version", 1},
             {"displayName", "Mira"},
             {"title", "Product Designer"},
             {"bio", "Turns rough ideas into screens people can use."},
             {"traits", {"calm", "precise"}},
             {"emoji", "🎨"}}}}};
}

}  // namespace tavo::fake_engine
