// A scriptable stand-in for the `tavo` engine, for tests and development runs.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "base/executable_dir.hpp"
#include "base/run_log.hpp"
#include "base/scenario.hpp"
#include "legacy/legacy_scenario.hpp"
#include "legacy/legacy_serve.hpp"
#include "workspace/workspace_scenario.hpp"
#include "workspace/workspace_serve.hpp"

using namespace tavo::fake_engine;

int main(int argc, char** argv) {
  Scenario scenario;
  WorkspaceScenario workspace;
  LegacyScenario legacy;
  try {
    const auto dir = executable_dir();
    append_run_log(dir / "fake-engine-log.jsonl", argc, argv);
    scenario = load_scenario(dir / kScenarioFileName);
    // Every generation's keys are read whatever the command, so a mistyped
    // scenario fails loudly even where it does not apply.
    workspace = load_workspace_scenario(scenario);
    legacy = load_legacy_scenario(scenario);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fake engine: %s\n", e.what());
    return 2;
  }
  if (scenario.exit_immediately) return *scenario.exit_immediately;

  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args == std::vector<std::string>{"--version"}) {
    std::fputs("1.2.0\n", stdout);
    return 0;
  }
  if (args.size() >= 2 && args[0] == "workspace" && args[1] == "serve") {
    return run_workspace_serve({args.begin() + 2, args.end()}, scenario, workspace);
  }
  if (!args.empty() && args[0] == "serve") return run_legacy_serve({args.begin() + 1, args.end()}, scenario, legacy);
  std::fputs("usage: tavo --version | tavo serve --port <port> | tavo workspace serve --root <dir> --port <port>\n",
             stderr);
  return 2;
}
