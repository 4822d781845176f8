/*
 * Starts a child without waiting for it and keeps its pid and, once reaped, its exit status. The
 * stored status is what the other methods go by: while it is empty the pid still belongs to the
 * child and may be signalled or waited for; afterwards neither happens.
 */
#include "support/background_child.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

namespace tavo::test {

BackgroundChild::BackgroundChild(const std::string& program, const std::vector<std::string>& argv,
                                 const std::vector<std::string>& env) {
  // posix_spawn takes pointers to mutable characters, so the strings are copied; the copies must
  // stay unchanged until the call is done.
  std::vector<std::string> arg_text = argv, env_text = env;
  std::vector<char*> args, envp;
  for (auto& a : arg_text) args.push_back(a.data());
  args.push_back(nullptr);
  for (auto& e : env_text) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  // Zero makes the child's own pid the group id.
  posix_spawnattr_setpgroup(&attributes, 0);
  if (posix_spawn(&pid_, program.c_str(), &actions, &attributes, args.data(), envp.data()) != 0) pid_ = -1;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
}

BackgroundChild::~BackgroundChild() {
  if (pid_ > 0 && !status_) {
    kill(pid_, SIGKILL);
    int ignored = 0;
    waitpid(pid_, &ignored, 0);
  }
}

void BackgroundChild::signal(int signo) const {
  // Once reaped, the pid may belong to someone else.
  if (pid_ > 0 && !status_) kill(pid_, signo);
}

std::optional<int> BackgroundChild::wait_exit(int timeout_ms) {
  // A second wait on a reaped pid would fail, so the stored status is returned.
  if (pid_ <= 0 || status_) return status_;
  wait_until(
      [this] {
        int raw = 0;
        if (waitpid(pid_, &raw, WNOHANG) != pid_) return false;
        // A child ended by SIGKILL, signal 9, gives 137.
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        return true;
      },
      timeout_ms);
  return status_;
}

bool wait_until(const std::function<bool()>& condition, int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  // The condition is tested before the clock, so it runs at least once even with a timeout of
  // zero.
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace tavo::test
