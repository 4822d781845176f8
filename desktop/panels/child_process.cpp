/*
 * Starts children through posix_spawn and drains their output on detached threads.
 * spawn_with_pipes gives the read ends to its caller, which passes them on to a PipeReader;
 * wait_until then picks up what the thread stored. Thread and PipeReader share one block through a
 * shared_ptr, so either may go first.
 */
#include "panels/child_process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <thread>

#include "common/spawn_setup.hpp"

extern char** environ;

namespace tavo::panels {
namespace {

void close_fd(int fd) {
  if (fd >= 0) ::close(fd);
}

// Closes whatever ends it still holds on every return path; setting a field to -1 hands that end
// over.
struct Pipe {
  int read = -1;
  int write = -1;
  ~Pipe() {
    close_fd(read);
    close_fd(write);
  }
};

void read_to_end(int fd, std::size_t keep, PipeOutcome& outcome) {
  char chunk[4096];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n == 0) return;
    if (n < 0) {
      if (errno == EINTR) continue;
      outcome.read_error = std::strerror(errno);
      return;
    }
    // With keep 10 and 8 bytes held, a read of 4 leaves room 2, so two bytes are kept. Reading
    // goes on at room 0, or the writer would block on a full pipe.
    const std::size_t room = keep - std::min(keep, outcome.bytes.size());
    outcome.bytes.append(chunk, std::min(room, static_cast<std::size_t>(n)));
  }
}

}  // namespace

Result<SpawnedChild> spawn_with_pipes(const ChildCommand& command) {
  Pipe out;
  Pipe err;
  int fds[2];
  // Close-on-exec keeps these ends out of other children, where a stray write end would hold off
  // end of file. The dup2 copies at 1 and 2 do not carry the flag.
  if (::pipe2(fds, O_CLOEXEC) != 0) return fail(std::strerror(errno));
  out.read = fds[0];
  out.write = fds[1];
  if (command.capture_stderr) {
    if (::pipe2(fds, O_CLOEXEC) != 0) return fail(std::strerror(errno));
    err.read = fds[0];
    err.write = fds[1];
  }

  std::vector<std::string> args = {command.program.native()};
  args.insert(args.end(), command.args.begin(), command.args.end());
  auto argv = pointers_to(args);
  std::vector<std::string> env_texts = command.environment ? *command.environment : environment_with({});
  auto envp = pointers_to(env_texts);

  SpawnSetup setup;
  if (command.null_stdin) posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&setup.actions, out.write, 1);
  if (command.capture_stderr) {
    posix_spawn_file_actions_adddup2(&setup.actions, err.write, 2);
  } else {
    posix_spawn_file_actions_addopen(&setup.actions, 2, "/dev/null", O_WRONLY, 0);
  }
  if (command.cwd) posix_spawn_file_actions_addchdir_np(&setup.actions, command.cwd->c_str());
  setup.start_with_clean_signals(command.own_process_group);

  pid_t pid = -1;
  if (const int error =
          posix_spawn(&pid, command.program.c_str(), &setup.actions, &setup.attributes, argv.data(), envp.data());
      error != 0) {
    return fail(std::strerror(error));
  }
  // The read ends now belong to the caller. The parent's write ends close on return, without which
  // the readers would never see end of file.
  SpawnedChild child{pid, out.read, err.read};
  out.read = -1;
  err.read = -1;
  return child;
}

std::vector<std::string> environment_with(const std::map<std::string, std::string>& set,
                                          const std::vector<std::string>& removed) {
  std::set<std::string> skip(removed.begin(), removed.end());
  // A name being set also hides the inherited entry, so the child does not get it twice. A name in
  // both lists ends up set, since the new values are appended last.
  for (const auto& [name, value] : set) skip.insert(name);
  std::vector<std::string> env;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string text = *entry;
    const auto equals = text.find('=');
    if (skip.count(text.substr(0, equals))) continue;
    env.push_back(text);
  }
  for (const auto& [name, value] : set) env.push_back(name + "=" + value);
  return env;
}

PipeReader::PipeReader(int fd, std::size_t keep) : shared_(std::make_shared<Shared>()) {
  try {
    // The lambda holds its own shared_ptr, so a thread still blocked in read after the PipeReader
    // is gone writes to live memory.
    std::thread([fd, keep, shared = shared_] {
      PipeOutcome outcome;
      try {
        read_to_end(fd, keep, outcome);
      } catch (...) {
        // An exception leaving a thread would end the whole process, so it becomes an outcome
        // instead; partial bytes are dropped.
        outcome = PipeOutcome{{}, std::nullopt, true};
      }
      ::close(fd);
      std::lock_guard guard(shared->lock);
      shared->outcome = std::move(outcome);
      shared->finished.notify_all();
    }).detach();
  } catch (...) {
    ::close(fd);
    throw;
  }
}

std::optional<PipeOutcome> PipeReader::wait_until(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock guard(shared_->lock);
  // The predicate covers an outcome stored before the wait began as well as spurious wake-ups.
  shared_->finished.wait_until(guard, deadline, [&] { return shared_->outcome.has_value(); });
  return shared_->outcome;
}

// A negative pid addresses the group; the second signal reaches the child even if the group one
// failed. The pid must not have been reaped yet, as the system may reuse its number.
void kill_and_reap(pid_t pid, bool whole_group) {
  ::kill(whole_group ? -pid : pid, SIGKILL);
  if (whole_group) ::kill(pid, SIGKILL);
  while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace tavo::panels
