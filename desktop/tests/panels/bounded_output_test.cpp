/*
 * Runs small shell scripts through bounded_command_output and checks the three things it can give
 * back: a wait status with both streams, streams cut at a cap, or an error text. The limit is in
 * seconds and covers the output pipes as well as the child, so a process left behind can use it
 * up. Tests that care about such processes have the script write the background pid to a file,
 * then read it to see whether that process outlived the call.
 */
#include "panels/bounded_output.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "support/background_child.hpp"
#include "support/process_state.hpp"
#include "support/temp_dir.hpp"

namespace tavo::panels {
namespace {

using namespace std::chrono_literals;

// With `group` set the child leads its own process group, which decides whether a timeout also
// reaches the processes it started.
ChildCommand shell(const std::string& script, bool group = false) {
  return ChildCommand{.program = "/bin/sh", .args = {"-c", script}, .own_process_group = group};
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(BoundedOutput, CollectsStatusAndBothStreamsWhole) {
  struct Case {
    std::string script;
    int exit_code;
    size_t out_size;
    size_t err_size;
  };
  for (const auto& c : std::vector<Case>{
           {"exit 0", 0, 0, 0},
           {"printf out; printf err >&2; exit 3", 3, 3, 3},
           // Both pipes are drained at once, so neither fills and blocks.
           {"head -c 400000 /dev/zero; head -c 300000 /dev/zero >&2", 0, 400000, 300000},
       }) {
    // Ten seconds is far more than these scripts need, so a timeout here points to a blocked pipe
    // and not to a slow command.
    auto output = bounded_command_output(shell(c.script), 10);
    ASSERT_TRUE(output) << output.error();
    EXPECT_TRUE(WIFEXITED(output->wait_status)) << c.script;
    EXPECT_EQ(WEXITSTATUS(output->wait_status), c.exit_code) << c.script;
    EXPECT_EQ(output->stdout_bytes.size(), c.out_size) << c.script;
    EXPECT_EQ(output->stderr_bytes.size(), c.err_size) << c.script;
  }
  auto output = bounded_command_output(shell("printf out; printf err >&2"), 10);
  EXPECT_EQ(output->stdout_bytes, "out");
  EXPECT_EQ(output->stderr_bytes, "err");
  EXPECT_TRUE(output->succeeded());
}

TEST(BoundedOutput, KeepsAtMostTheCapOfAChattyStream) {
  // The shell writes "done" only after head has ended, so the bytes beyond the cap must not leave
  // head stuck on a full pipe.
  auto output = bounded_command_output(shell("head -c 6000000 /dev/zero; echo done >&2"), 10);
  ASSERT_TRUE(output) << output.error();
  EXPECT_EQ(output->stdout_bytes.size(), max_stream_bytes);
  EXPECT_EQ(output->stderr_bytes, "done\n");
}

TEST(BoundedOutput, KillsAChildStillRunningAtTheLimit) {
  const auto start = std::chrono::steady_clock::now();
  // With exec, sleep replaces the shell and is itself the direct child, so killing that one
  // process is enough to close the pipes.
  auto output = bounded_command_output(shell("exec sleep 30"), 1);
  ASSERT_FALSE(output);
  EXPECT_EQ(output.error(), "command timed out");
  // Half a second of slack over the one second limit, far below the 30 seconds the child would
  // run.
  EXPECT_LT(seconds_since(start), 1.5);

  // A limit of zero means no time at all, not an unlimited run.
  auto at_once = bounded_command_output(shell("exec sleep 30"), 0);
  ASSERT_FALSE(at_once);
  EXPECT_EQ(at_once.error(), "command timed out");
}

TEST(BoundedOutput, EndsAtTheLimitWhenSomethingLeftBehindHoldsTheOutput) {
  test::TempDir dir;
  const auto pid_file = dir.path() / "pid";
  const auto start = std::chrono::steady_clock::now();
  // The grandchild keeps standard output open after its parent exits.
  auto output = bounded_command_output(shell("echo ready; sleep 30 & echo $! > " + pid_file.native()), 1);
  ASSERT_FALSE(output);
  EXPECT_EQ(output.error(), "command timed out");
  EXPECT_LT(seconds_since(start), 1.5);
  pid_t grandchild = 0;
  std::ifstream(pid_file) >> grandchild;
  // Zero would mean the pid was never read, and kill with pid 0 signals the caller's whole process
  // group, this test included.
  ASSERT_GT(grandchild, 0);
  // It was not this call's child to stop.
  EXPECT_EQ(::kill(grandchild, 0), 0);
  ::kill(grandchild, SIGKILL);
}

TEST(BoundedOutput, ATimedOutGroupLeaderTakesItsGroupWithIt) {
  test::TempDir dir;
  const auto pid_file = dir.path() / "pid";
  // The background sleep writes to /dev/null, so it does not hold the pipes; the exec'd sleep, as
  // group leader, is what runs into the limit.
  auto output = bounded_command_output(
      shell("sleep 30 >/dev/null 2>&1 & echo $! > " + pid_file.native() + "; exec sleep 30", true), 1);
  ASSERT_FALSE(output);
  EXPECT_EQ(output.error(), "command timed out");
  pid_t grandchild = 0;
  std::ifstream(pid_file) >> grandchild;
  ASSERT_GT(grandchild, 0);
  // Killed with the group.
  EXPECT_TRUE(test::wait_until([&] { return !test::process_still_runs(grandchild); }, 2000));
}

TEST(BoundedOutput, AProgramThatCannotStartFailsWithTheSystemText) {
  // A failed start comes back as an error, not as a wait status the caller would have to
  // interpret.
  auto output = bounded_command_output(ChildCommand{.program = "/nonexistent/tool"}, 1);
  ASSERT_FALSE(output);
  EXPECT_EQ(output.error(), "No such file or directory");
}

TEST(BoundedOutput, RunsInTheGivenDirectoryWithTheGivenEnvironment) {
  test::TempDir dir;
  ChildCommand command = shell("pwd; printf %s \"$ONLY\"");
  command.cwd = dir.path();
  command.environment = std::vector<std::string>{"ONLY=yes"};
  auto output = bounded_command_output(command, 5);
  ASSERT_TRUE(output) << output.error();
  // The newline comes from pwd; printf adds none after the variable.
  EXPECT_EQ(output->stdout_bytes, dir.path().native() + "\nyes");
}

}  // namespace
}  // namespace tavo::panels
