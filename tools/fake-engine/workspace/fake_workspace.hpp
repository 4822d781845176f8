#pragma once
// The Workspaces this engine pretends to hold: two Workspaces, a few
// colleagues and a conversation with history, with identifiers in the forms
// the desktop's validators accept. Methods read and change it in memory.
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "workspace/fake_channels.hpp"

namespace tavo::fake_engine {

struct FakeColleague {
  std::string agent_id;  // "ag_" and a lower-case UUID
  std::string kind;      // "main" or "colleague"
  std::string display_name;
  std::string session_id;
  nlohmann::json history;  // the conversation's entries, oldest first

  // Settings, guarded by the configuration revision and the agent epoch.
  int config_revision = 1;
  int agent_epoch = 1;
  std::string state = "active";  // or "archived"
  std::string runtime_id = "codex";
  std::string permission_tier = "controlled";
  nlohmann::json profile = nlohmann::json::object();
  std::string archived_at{};  // ISO time while archived
  int paused_schedule_count = 0;

  // Answers that arrived while another colleague was selected.
  int unread_count = 0;
  // The task this conversation works on: "" for none.
  std::string task_id{};
  std::string objective{};
  std::string task_state{};  // also "blocked" without a task while a runtime block waits for recovery

  // The conversation: its revision, the run in progress and what it waits on.
  int revision = 1;
  std::string run_state = "idle";  // "running" while a run works
  std::string run_id{};            // "" for none
  nlohmann::json pending_question = nullptr;
  nlohmann::json pending_interactions = nlohmann::json::array();
  int native_revision = 1;
  std::string last_reset_request_id{};
  // What the turns left: their stage reports and message timings (the last
  // 16 each), context summaries, and why the last run stopped.
  nlohmann::json runtime_stages = nlohmann::json::array();
  nlohmann::json message_timings = nlohmann::json::array();
  nlohmann::json context_compactions = nlohmann::json::array();
  nlohmann::json block_reason = nullptr;
  std::string admission_reason{};  // why continuing is not admitted; "" when it is
};

// What the Core remembers of one send, resume or answer, for its receipt.
struct SendReceipt {
  std::string agent_id;
  std::string state;  // "accepted" or "rejected"
  std::string run_id;
};

struct FakeSpace {
  std::string workspace_id;  // "ws_" and a lower-case UUID
  std::string label;
  std::string resource_generation;
  std::vector<FakeColleague> colleagues;  // the main colleague first
  std::string selected_agent_id;
  std::string role = "owner";  // the user's role: "owner", "admin", "member" or "" for none

  nlohmann::json approvals = nlohmann::json::array();
  int connections_revision = 1;
  nlohmann::json connections = nlohmann::json::array();
  std::string default_connection_id{};
  // The store's flags: readOnly, migrationPending, unavailable, recovered.
  nlohmann::json connection_flags = nlohmann::json::object();
  std::map<std::string, SendReceipt> receipts{};  // by request id
  int proxy_revision = 0;
  nlohmann::json proxy_url = nullptr;
  // Runtime models and install proposals, and the extension catalogue with
  // its proposals and reviews; each method family keeps its own part.
  nlohmann::json runtimes = nlohmann::json::object();
  nlohmann::json extensions = nlohmann::json::object();
  FakeChannels channels{};
  // Colleague schedules and skills ("workspace.features.*") and the
  // Workspace's work records ("workspace.tasks").
  int features_revision = 1;
  nlohmann::json schedules = nlohmann::json::array();
  // Text skills with their pinned content; filled on first use.
  nlohmann::json skills = nullptr;
  nlohmann::json work_records = nlohmann::json::array();

  FakeColleague* colleague(const std::string& agent_id);
  // Adds an active colleague with an empty conversation.
  FakeColleague& hire(const std::string& display_name, const nlohmann::json& profile);
  const FakeColleague* colleague(const std::string& agent_id) const;
};

struct FakeWorkspace {
  // Identifiers of the first Workspace and its main colleague, which the
  // default notification parameters use.
  std::string workspace_id;
  std::string main_agent_id;
  std::string resource_generation;
  std::string session_id;
  std::string run_id;
  std::string attempt_id;
  std::string request_id;

  // The directory's revision, raised when a Workspace is added.
  int revision = 1;
  std::string active_workspace_id;
  std::vector<FakeSpace> spaces;
  // Named in every stage report's provenance.
  std::string core_instance_id;
  std::size_t turns_started = 0;

  // Shared by every Workspace of this engine.
  nlohmann::json preferences;
  std::string update_lease;  // "" while no update is prepared

  FakeSpace* space(const std::string& workspace_id);
  const FakeSpace* space(const std::string& workspace_id) const;
  // Adds a Workspace with a main colleague and an empty conversation.
  FakeSpace& add_space(const std::string& label);

  // The result of `workspace.list`.
  nlohmann::json directory() const;
  // The Workspace view with `colleague` selected.
  nlohmann::json view(const FakeSpace& space, const FakeColleague& colleague) const;
};

// Two Workspaces with fresh identifiers for this run.
FakeWorkspace make_fake_workspace();
// Applies a scenario's set-up of the Workspace with this label, if there is one.
void set_up_space(FakeWorkspace& workspace, const std::string& label, const nlohmann::json& setup);

}  // namespace tavo::fake_engine
