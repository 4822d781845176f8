#pragma once
// `tavo serve --port <P>`: the older engine generation. It serves JSON-RPC
// over a WebSocket on the loopback port, writes ~/.tavo/serve.json (host,
// port, token, pid) and its log lines on standard output, keeps its ordered
// event stream in ~/.tavo, and removes its record when SIGTERM or an
// accepted `server.shutdown` stops it.
#include <string>
#include <vector>

#include "base/scenario.hpp"
#include "legacy/legacy_scenario.hpp"

namespace tavo::fake_engine {

// `args` are the arguments after "serve". Answers the exit status: 0 after
// SIGTERM, SIGINT or `server.shutdown`, 3 for the scenario's "exitAfterMs"
// (the record stays, as after a crash), 2 for bad arguments, 1 for any
// other failure.
int run_legacy_serve(const std::vector<std::string>& args, const Scenario& scenario,
                     const LegacyScenario& legacy_scenario);

}  // namespace tavo::fake_engine
