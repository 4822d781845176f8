#pragma once
// Runs a program to its end for a test, with a chosen argv[0], environment
// and time limit, and collects both output streams.
#include <map>
#include <string>
#include <vector>

namespace tavo::test {

struct ChildResult {
  int status = -1;  // exit status, or -1 when killed or not started
  std::string out;
  std::string err;
};

// `env` entries override the test's own environment; an empty value in
// `unset` removes a variable.
ChildResult run_child(const std::string& program, const std::vector<std::string>& argv,
                      const std::map<std::string, std::string>& env, const std::vector<std::string>& unset = {},
                      int timeout_ms = 20000);

}  // namespace tavo::test
