#pragma once
// What the older engine pretends to hold: a few conversations with their
// history, one model connection in the personal Space, and the model it
// offers. Methods read and change it in memory.
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "legacy/collaboration_state.hpp"
#include "legacy/connections_state.hpp"
#include "legacy/desk_state.hpp"
#include "legacy/office_state.hpp"
#include "legacy/provider_book.hpp"
#include "legacy/settings_pages_state.hpp"

namespace tavo::fake_engine {

// The one organization Space the fake knows, and its profile.
inline constexpr const char* kOrganizationSpaceId = "org-northwind";
inline constexpr const char* kOrganizationProfileId = "northwind";

struct ExternalBook;

struct LegacySession {
  std::string id;
  std::string title;
  std::string cwd;
  std::string model;
  std::string approval = "suggest";
  std::string effort;            // empty: the engine's default effort
  std::string route_profile_id;  // empty: the profile of its Space
  std::string updated_at;        // ISO time
  bool archived = false;
  std::string source = "interactive";  // "gateway" or "cron" otherwise
  std::string source_name;             // a gateway's name
  std::string job_id;                  // a scheduled run's job
  // A task running in the conversation: "running" or "waiting", else empty.
  std::string task_state;
  std::string turn_id;
  std::string agent_ref;  // empty: the main agent
  std::string space_id;   // empty: the personal Space
  // The task `session.resume` reports, or null.
  nlohmann::json task = nullptr;
  // Numbers the task states of this conversation's one stream.
  long long task_sequence = 0;
  nlohmann::json history = nlohmann::json::array();  // {role, text, attachments}, oldest first
  // A scheduled run's own record fields (status, times, summary), or null.
  nlohmann::json run = nullptr;

  // The record `session.list` answers.
  nlohmann::json record(const std::string& profile_id, const std::string& space_id) const;
};

struct LegacyState {
  std::string cwd;  // the engine's default working directory
  std::string provider = "openai";
  std::string model = "gpt-5";
  std::string effort = "medium";
  std::string profile_id = "default";
  std::string space_id = "personal";
  std::string space_name = "Personal";
  // `space_id` names the personal Space; this one is active.
  std::string active_space_id = "personal";
  // One enterprise connection, with its organization Space.
  bool organization_connected = false;
  // No usable model connection: the handshake says "needs-credentials".
  bool needs_credentials = false;
  // The organization Space's access: "valid", "expired" or "invalid".
  std::string organization_access = "valid";
  // The current folder pins the active Space: `spaces.use` refuses others.
  bool switch_locked = false;
  std::vector<LegacySession> sessions;
  // Scheduled runs: read and forked as conversations, never listed as one.
  std::vector<LegacySession> scheduled_runs;
  // The scheduled jobs `automation.list` answers.
  nlohmann::json automation_jobs = nlohmann::json::array();
  // Each conversation's delegated agent team, by owner session id.
  std::map<std::string, nlohmann::json> agent_teams;
  // The hired colleagues, each an agent record with its `revision`.
  std::vector<nlohmann::json> agents;
  std::vector<std::string> dismissed_agent_refs;
  // Approval requests still waiting for `approval.reply`, by approval id.
  std::map<std::string, nlohmann::json> approvals;
  // Delegated requests still open, by "<method>\n<id>" of their request
  // event ("agent.question.request\n<questionId>", ...).
  std::map<std::string, nlohmann::json> delegated;
  // Task permissions granted, by session id.
  std::map<std::string, nlohmann::json> task_approvals;
  // The first outcome of each command id: {"result"} or {"error"}.
  std::map<std::string, nlohmann::json> command_outcomes;
  // The account's shared Workspaces, made on the first collaboration call.
  CollaborationState collaboration;
  ProviderBook providers;
  DeskBoard desk;
  SettingsPagesState pages;
  ConnectionsState connections;
  OfficeState office;
  // Coding sessions of this computer and their terminals, made on first use.
  std::shared_ptr<ExternalBook> external;

  LegacySession* session(const std::string& id);
  // The Space the conversation belongs to, and its profile.
  std::string space_of(const LegacySession& session) const {
    return session.space_id.empty() ? space_id : session.space_id;
  }
  std::string profile_of(const LegacySession& session) const {
    if (!session.route_profile_id.empty()) return session.route_profile_id;
    return session.space_id.empty() ? profile_id : kOrganizationProfileId;
  }
};

// The sample: conversations in the personal workspace `cwd`, in two project
// folders, one from a chat gateway and one scheduled run, the newest first.
LegacyState make_legacy_state(const std::string& cwd, bool needs_credentials);

// The task state record of a busy conversation.
nlohmann::json task_state_of(const LegacySession& session);

}  // namespace tavo::fake_engine
