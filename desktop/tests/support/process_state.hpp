#pragma once
// Whether a process a test did not start itself still runs. A killed
// grandchild stays a zombie until its new parent reaps it, so a zombie
// counts as ended.
#include <sys/types.h>

#include <fstream>
#include <string>

namespace tavo::test {

inline bool process_still_runs(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  std::getline(stat, text);
  return !text.empty() && text.find(") Z") == std::string::npos;
}

}  // namespace tavo::test
