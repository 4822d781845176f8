#pragma once
// `tavo workspace serve --root <R> --port <P>`: prepares the root, listens,
// publishes the discovery record and serves until told to stop.
#include <string>
#include <vector>

#include "base/scenario.hpp"
#include "workspace/workspace_scenario.hpp"

namespace tavo::fake_engine {

// `args` are the arguments after "workspace serve". Answers the exit status:
// 0 after SIGTERM or SIGINT, 3 for the scenario's "exitAfterMs", 2 for bad
// arguments, 1 for any other failure.
int run_workspace_serve(const std::vector<std::string>& args, const Scenario& scenario,
                        const WorkspaceScenario& workspace_scenario);

}  // namespace tavo::fake_engine
