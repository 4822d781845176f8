#pragma once
// One conversation turn as the Workspace Core plays it: the run's stage
// events and message timing, an assistant preview, tool calls with their
// results, and the settled answer, a failure or a compaction. Each turn
// follows a named script from a table; the scenario's "turns" list chooses
// the script of each accepted request in order, its last entry repeating.
#include <string>

#include "workspace/fake_workspace.hpp"
#include "workspace/workspace_engine.hpp"

namespace tavo::fake_engine {

// Starts the turn of an accepted send, resume or answer and answers its run
// id. `message` is what the user sent; the history already holds it.
std::string start_turn(WorkspaceEngine& engine, FakeSpace& space, FakeColleague& colleague,
                       const std::string& request_id, const std::string& message);

// Closes the records of a run the user stopped.
void stop_turn(FakeColleague& colleague, const std::string& run_id);

// Whether the script table knows `name` (scenario files are checked with it).
bool is_turn_script(const std::string& name);

}  // namespace tavo::fake_engine
