#include "engine/detached_spawn.hpp"

#include <fcntl.h>

#include <cstring>

#include "common/spawn_setup.hpp"

namespace tavo::engine {
namespace {

void stream_to(posix_spawn_file_actions_t& actions, int target, int fd) {
  if (fd < 0) {
    posix_spawn_file_actions_addopen(&actions, target, "/dev/null", target == 0 ? O_RDONLY : O_WRONLY, 0);
  } else {
    posix_spawn_file_actions_adddup2(&actions, fd, target);
  }
}

}  // namespace

Result<pid_t> spawn_detached(const DetachedSpawn& spawn) {
  auto args = spawn.argv;
  auto env = spawn.env;
  auto argv = pointers_to(args);
  auto envp = pointers_to(env);

  SpawnSetup setup;
  stream_to(setup.actions, 0, -1);
  stream_to(setup.actions, 1, spawn.stdout_fd);
  stream_to(setup.actions, 2, spawn.stderr_fd);
  // The engine outlives this process: it must not hold the desktop's
  // sockets and files open after the desktop has gone.
  posix_spawn_file_actions_addclosefrom_np(&setup.actions, 3);
  setup.start_with_clean_signals(true);

  pid_t pid = -1;
  if (const int error =
          posix_spawn(&pid, spawn.program.c_str(), &setup.actions, &setup.attributes, argv.data(), envp.data());
      error != 0) {
    return fail(std::strerror(error));
  }
  return pid;
}

}  // namespace tavo::engine
