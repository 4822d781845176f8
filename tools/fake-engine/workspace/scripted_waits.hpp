#pragma once
// What makes a conversation wait on the user, on script: a message of a
// fixed form makes its run end with a question or an approval, and a turn
// script may end a run blocked by its runtime. Approving changes the
// Workspace as the Core would (a new colleague, a new group).
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "workspace/fake_workspace.hpp"
#include "workspace/workspace_engine.hpp"

namespace tavo::fake_engine {

// Messages, after the run's answer:
//   "ask:<question>[|<option>...]"          a blocking question, reason "explicit"
//   "ask-<reason>:<question>[|<option>...]" a blocking question with that reason
//   "ask-async:<question>[|<option>...]"    an asynchronous question; the run ends normally
//   "approve:<kind>[:<name>]"               an approval of that kind (a new colleague when unknown)
//   "hire:<name>"                           a proposed new colleague of that name
void wait_on_user(WorkspaceEngine& engine, FakeSpace& space, FakeColleague& colleague, const std::string& message);

// A pending approval of `kind` for `agent_id`, with the draft of that kind.
nlohmann::json scripted_approval(const FakeSpace& space, const std::string& agent_id, const std::string& kind,
                                 const std::string& name);

// Carries out an approved approval; `draft` is the edited one sent with it, or null.
void apply_approval(WorkspaceEngine& engine, FakeSpace& space, const nlohmann::json& approval,
                    const nlohmann::json& draft);

// The block reason a runtime failure of `kind` leaves: the Core's failure
// record, with a retry cooldown of `cooldown_ms` when it is above zero.
nlohmann::json runtime_block_reason(const std::string& kind, int cooldown_ms);

// What a blocked run leaves: its block reason and, for a connection
// failure, the reason continuing is not admitted ("" when it is).
struct ScriptedBlock {
  nlohmann::json block_reason;
  std::string admission_reason;
};

// Every block the scripts can raise: each runtime failure kind (with the
// Core's record), the two kinds the Core names only in text
// ("runtime_unavailable", "command_failed") and each connection failure.
const std::vector<std::string>& block_names();
bool is_runtime_failure_kind(const std::string& name);
ScriptedBlock scripted_block(const std::string& name, int cooldown_ms);

}  // namespace tavo::fake_engine
