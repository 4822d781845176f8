#pragma once
// What the older engine pretends to hold: a few conversations with their
// history, one model connection in the personal Space, and the model it
// offers. Methods read and change it in memory.
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tavo::fake_engine {

struct LegacySession {
  std::string id;
  std::string title;
  std::string cwd;
  std::string model;
  std::string approval = "suggest";
  std::string updated_at;  // ISO time
  bool archived = false;
  std::string source = "interactive";  // "gateway" or "cron" otherwise
  std::string source_name;             // a gateway's name
  std::string job_id;                  // a scheduled run's job
  // A task running in the conversation: "running" or "waiting", else empty.
  std::string task_state;
  std::string turn_id;
  // Numbers the task states of this conversation's one stream.
  long long task_sequence = 0;
  nlohmann::json history = nlohmann::json::array();  // {role, text, attachments}, oldest first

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
  // No usable model connection: the handshake says "needs-credentials".
  bool needs_credentials = false;
  std::vector<LegacySession> sessions;
  // Approval requests still waiting for `approval.reply`, by approval id.
  std::map<std::string, nlohmann::json> approvals;
  // Delegated requests still open, by "<method>\n<id>" of their request
  // event ("agent.question.request\n<questionId>", ...).
  std::map<std::string, nlohmann::json> delegated;
  // Task permissions granted, by session id.
  std::map<std::string, nlohmann::json> task_approvals;
  // The first outcome of each command id: {"result"} or {"error"}.
  std::map<std::string, nlohmann::json> command_outcomes;

  LegacySession* session(const std::string& id);
};

// The sample: conversations in the personal workspace `cwd`, in two project
// folders, one from a chat gateway and one scheduled run, the newest first.
LegacyState make_legacy_state(const std::string& cwd, bool needs_credentials);

// The task state record of a busy conversation.
nlohmann::json task_state_of(const LegacySession& session);

}  // namespace tavo::fake_engine
