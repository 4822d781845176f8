#pragma once
// `tavo serve --port <P>`: the older engine generation. It listens on the
// loopback port, writes ~/.tavo/serve.json (host, port, token, pid) and its
// log lines on standard output, and removes its record when SIGTERM stops it.
#include <string>
#include <vector>

#include "base/scenario.hpp"

namespace tavo::fake_engine {

// `args` are the arguments after "serve". Answers the exit status: 0 after
// SIGTERM or SIGINT, 3 for the scenario's "exitAfterMs" (the record stays,
// as after a crash), 2 for bad arguments, 1 for any other failure.
int run_legacy_serve(const std::vector<std::string>& args, const Scenario& scenario);

}  // namespace tavo::fake_engine
