/*
 * Runs a child to its end or to a deadline and returns its exit status with both output streams.
 * Each pipe goes to a PipeReader before the polling starts, because a child that fills an
 * undrained pipe blocks and would not exit. One deadline covers both the wait for the child and
 * the collecting of its output.
 */
#include "panels/bounded_output.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <thread>

namespace tavo::panels {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto poll_interval = std::chrono::milliseconds(10);
// Far enough to mean "never" without overflowing the clock.
constexpr uint64_t longest_limit_seconds = uint64_t{100} * 365 * 24 * 3600;

Result<std::string> collected(PipeReader& reader, Clock::time_point deadline, const char* died_text) {
  auto outcome = reader.wait_until(deadline);
  if (!outcome) return fail(command_timed_out);
  if (outcome->reader_died) return fail(died_text);
  if (outcome->read_error) return fail(*outcome->read_error);
  return std::move(outcome->bytes);
}

}  // namespace

bool CommandOutput::succeeded() const { return WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == 0; }

Result<CommandOutput> bounded_command_output(ChildCommand command, uint64_t limit_seconds) {
  command.capture_stderr = true;
  auto spawned = spawn_with_pipes(command);
  if (!spawned) return std::move(spawned).take_error();
  const SpawnedChild child = *spawned;
  const bool group = command.own_process_group;

  std::optional<PipeReader> out;
  std::optional<PipeReader> err;
  try {
    // When no thread can be started, the constructor has already closed stdout_fd, so the handler
    // closes just the other pipe.
    out.emplace(child.stdout_fd, max_stream_bytes);
  } catch (...) {
    ::close(child.stderr_fd);
    kill_and_reap(child.pid, group);
    return fail("stdout reader failed");
  }
  try {
    err.emplace(child.stderr_fd, max_stream_bytes);
  } catch (...) {
    kill_and_reap(child.pid, group);
    return fail("stderr reader failed");
  }

  const auto start = Clock::now();
  // The cap of 3,153,600,000 seconds is about 3.15e18 ns, below the 9.22e18 that a signed 64-bit
  // count holds.
  const auto deadline = start + std::chrono::seconds(std::min(limit_seconds, longest_limit_seconds));
  int status = 0;
  for (;;) {
    const pid_t done = ::waitpid(child.pid, &status, WNOHANG);
    if (done == child.pid) break;
    if (done < 0) {
      if (errno == EINTR) continue;
      // Nobody else will ever reap it: end it rather than leave a zombie.
      const std::string text = std::strerror(errno);
      kill_and_reap(child.pid, group);
      return fail(text);
    }
    // Tested after waitpid, so a child that has ended by this poll counts as finished even at the
    // deadline.
    if (Clock::now() >= deadline) {
      kill_and_reap(child.pid, group);
      return fail(command_timed_out);
    }
    std::this_thread::sleep_for(poll_interval);
  }

  auto stdout_bytes = collected(*out, deadline, "stdout reader failed");
  if (!stdout_bytes) return std::move(stdout_bytes).take_error();
  auto stderr_bytes = collected(*err, deadline, "stderr reader failed");
  if (!stderr_bytes) return std::move(stderr_bytes).take_error();
  // A non-zero status is still a result, not a failure; callers ask succeeded().
  return CommandOutput{status, std::move(stdout_bytes).value(), std::move(stderr_bytes).value()};
}

}  // namespace tavo::panels
