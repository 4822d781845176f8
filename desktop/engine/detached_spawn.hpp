#pragma once
// Starting an engine that outlives the desktop: the leader of a process
// group of its own, with default signal handling, standard input from the
// null device and no descriptor of the desktop's but its standard streams.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/result.hpp"

namespace tavo::engine {

struct DetachedSpawn {
  std::filesystem::path program;
  // argv[0] first.
  std::vector<std::string> argv;
  // "NAME=value" entries: the child's whole environment.
  std::vector<std::string> env;
  // Descriptors for standard output and error; -1 is the null device.
  int stdout_fd = -1;
  int stderr_fd = -1;
};

// The child's pid, or the system's error text.
Result<pid_t> spawn_detached(const DetachedSpawn& spawn);

}  // namespace tavo::engine
