/*
 * Checks how the tool a user's terminal would run is found and identified. The first tests cover
 * the pieces alone: the script given to the login shell, the parsing of version and path, the
 * search along a path, and the limits on a child's time and output. The LoginShell fixture then
 * runs inspect from end to end with a made-up home and real bash, including the fallback to the
 * desktop's own PATH. Several tests measure elapsed time, so a heavily loaded machine can affect
 * them.
 */
#include "cli/terminal_probe.hpp"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include "common/utf8_text.hpp"
#include "support/background_child.hpp"
#include "support/process_state.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

namespace tavo::cli {
namespace {

namespace fs = std::filesystem;

// The stream is closed before the script is run; Linux refuses to execute a file that is still
// open for writing.
void write_script(const fs::path& path, const std::string& body, fs::perms perms = fs::perms::owner_all) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << body;
  fs::permissions(path, perms);
}

panels::ChildCommand shell(const std::string& script) { return {.program = "/bin/sh", .args = {"-c", script}}; }

TEST(TerminalProbe, ScriptIsTheFixedPrintfLine) {
  // The line breaks are real characters, not backslash sequences, which the length confirms. The
  // leading one starts the marker on a fresh line even after profile output that lacks a line end.
  EXPECT_EQ(login_shell_script.size(), 43u);
  EXPECT_EQ(login_shell_script, "printf '\n__TAVO_TERMINAL_PATH__%s\n' \"$PATH\"");
}

TEST(TerminalProbe, ReadsTheVersionFromTheFirstEightLines) {
  // A lower-case tavo and a v may precede the number, and a pre-release suffix is allowed but
  // build metadata is not. The version on the ninth line is ignored, and one of 6 + 75 = 81
  // characters is too long. An invalid UTF-8 byte rejects the whole output, even with a good line
  // after it.
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"tavo 1.2.0\n", "1.2.0"},
      {"v1.2.0-beta.1", "1.2.0-beta.1"},
      {"  tavo v1.2.0\r\n", "1.2.0"},
      {"Tavo 1.2.0", std::nullopt},
      {"1.2", std::nullopt},
      {"1.2.0+build.5", std::nullopt},
      {"1.2.0.4", std::nullopt},
      {"1..0", std::nullopt},
      {"warming up\nstill\ntavo 2.0.10\n", "2.0.10"},
      {"1\n2\n3\n4\n5\n6\n7\n8\n1.2.0\n", std::nullopt},
      {"1.2.0-" + std::string(75, 'a'), std::nullopt},
      {"\xFF\n1.2.0", std::nullopt},
  };
  for (const auto& [output, version] : cases) EXPECT_EQ(tavo_version_from(output), version) << output;
}

TEST(TerminalProbe, FindsThePathAfterTheFirstMarkerLine) {
  // The first marker at the start of a line decides: when nothing follows it, a later marker is
  // not tried.
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"\n__TAVO_TERMINAL_PATH__/a:/b\n", "/a:/b"},
      {"motd text\r\n__TAVO_TERMINAL_PATH__/a\r\n__TAVO_TERMINAL_PATH__/b\n", "/a"},
      {"\n__TAVO_TERMINAL_PATH__\n__TAVO_TERMINAL_PATH__/b\n", std::nullopt},
      {"x__TAVO_TERMINAL_PATH__/a\n", std::nullopt},
      {"\xC3\n__TAVO_TERMINAL_PATH__/a\n", std::nullopt},
  };
  for (const auto& [output, path] : cases) EXPECT_EQ(login_shell_path_from(output), path) << output;
}

TEST(TerminalProbe, ResolvesTheFirstExecutableTavoOfTheFirst256AbsoluteEntries) {
  test::TempDir temp;
  write_script(temp.path() / "plain/tavo", "x", fs::perms::owner_read);
  write_script(temp.path() / "exec/tavo", "x");
  // Relative and empty entries are skipped, and so is a tavo file without execute permission.
  const std::string path = "relative:" + (temp.path() / "plain").native() + "::" + (temp.path() / "exec").native();
  EXPECT_EQ(resolve_tavo_on_path(path), temp.path() / "exec/tavo");

  // The relative entry does not count towards the limit. After 255 absolute entries the real
  // directory is the 256th and is found; one more entry, /x, makes it the 257th and it is not.
  std::string long_path = "relative";
  for (int i = 0; i < 255; ++i) long_path += ":/nonexistent" + std::to_string(i);
  EXPECT_EQ(resolve_tavo_on_path(long_path + ":" + (temp.path() / "exec").native()), temp.path() / "exec/tavo");
  EXPECT_EQ(resolve_tavo_on_path(long_path + ":/x:" + (temp.path() / "exec").native()), std::nullopt);
}

TEST(TerminalProbe, ProbeOutputNeedsASuccessfulExitWithinTwoSeconds) {
  EXPECT_EQ(probe_output(shell("echo hello; echo noise >&2")), "hello\n");
  // The read ends at once with an empty value, so a child waiting for input cannot hang the probe.
  EXPECT_EQ(probe_output(shell("read x; echo \"[$x]\"")), "[]\n");
  EXPECT_EQ(probe_output(shell("echo tavo 1.2.0; exit 1")), std::nullopt);
  EXPECT_EQ(probe_output({.program = "/nonexistent/shell"}), std::nullopt);
  const auto start = std::chrono::steady_clock::now();
  // Output printed before the time limit is dropped when the child does not finish. The bound of
  // 2600 ms leaves 600 ms for starting and stopping it.
  EXPECT_EQ(probe_output(shell("echo early; exec sleep 5")), std::nullopt);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2600));
}

TEST(TerminalProbe, EndsWhatTheChildLeftRunningInItsGroup) {
  test::TempDir temp;
  const auto pid_file = temp.path() / "pid";
  const auto start = std::chrono::steady_clock::now();
  // The leftover keeps the output pipe open; the group kill closes it.
  EXPECT_EQ(probe_output(shell("sleep 30 & echo $! > " + pid_file.native() + "; echo done")), "done\n");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
  pid_t leftover = 0;
  std::ifstream(pid_file) >> leftover;
  // Stops here if the script wrote no process number, since the check below would mean nothing for
  // 0.
  ASSERT_GT(leftover, 0);
  EXPECT_TRUE(test::wait_until([&] { return !test::process_still_runs(leftover); }, 2000));
}

TEST(TerminalProbe, KeepsAtMost64KiBAndNeverSplitsACharacter) {
  // 65,535 bytes, then a two-byte character that the cut would split.
  auto output =
      probe_output(shell("head -c 65535 /dev/zero | tr '\\0' a; printf '\\303\\251tail'; head -c 100000 /dev/zero"));
  // Going past the limit is not a failure. The child still has to exit successfully, so the
  // roughly 100,000 surplus bytes must be read and discarded instead of blocking it or breaking
  // its pipe.
  ASSERT_TRUE(output);
  EXPECT_EQ(output->size(), 65535u);
  EXPECT_TRUE(is_valid_utf8(*output));
}

// env is declared after temp and therefore destroyed first, so the variables are dealt with before
// the directory they point into goes away.
struct LoginShell : ::testing::Test {
  test::TempDir temp;
  fs::path home = temp.path() / "home";
  fs::path tools = temp.path() / "tools";
  fs::path managed = home / ".tavo/bin/tavo";
  test::ScopedEnv env{"HOME", home.native()};

  LoginShell() {
    fs::create_directories(home);
    env.set("SHELL", "/bin/bash");
    // This script prints a marker of its own, while the tests expect the path set by
    // .bash_profile.
    env.set("BASH_ENV", (temp.path() / "never.sh").native());
    write_script(temp.path() / "never.sh", "echo __TAVO_TERMINAL_PATH__/from-bash-env\n");
    write_script(home / ".bash_profile", "echo 'Welcome!'\nexport PATH=\"" + tools.native() + ":$PATH\"\n");
    // The line on standard error also contains a version and must not be mixed into the parsed
    // output.
    write_script(tools / "tavo", "#!/bin/sh\necho \"tavo 1.2.0 at $PWD\" >&2\necho tavo 1.2.0\n");
  }
};

TEST_F(LoginShell, AsksTheLoginShellForItsPath) {
  const auto status = inspect(home, managed);
  EXPECT_EQ(status.path_source, "loginShell");
  EXPECT_EQ(status.path, (tools / "tavo").native());
  EXPECT_EQ(status.version, "1.2.0");
  EXPECT_FALSE(status.uses_managed_cli);
}

TEST_F(LoginShell, KnowsTheManagedCopyThroughALink) {
  write_script(managed, "#!/bin/sh\necho v1.2.0-beta.1\n");
  fs::remove(tools / "tavo");
  // The path found is the link, so recognising the managed copy requires resolving it.
  fs::create_symlink(managed, tools / "tavo");
  const auto status = inspect(home, managed);
  EXPECT_TRUE(status.uses_managed_cli);
  EXPECT_EQ(status.version, "1.2.0-beta.1");
}

TEST_F(LoginShell, FallsBackToTheDesktopPath) {
  const fs::path desktop_tools = temp.path() / "desktop-tools";
  write_script(desktop_tools / "tavo", "#!/bin/sh\nexit 1\n");
  env.set("PATH", desktop_tools.native() + ":/usr/bin:/bin");
  // An unsupported shell, a relative name and a path with a trailing space all lead to the
  // fallback.
  for (const std::string shell : {"/usr/bin/fish", "bash", "/bin/bash "}) {
    env.set("SHELL", shell);
    const auto status = inspect(home, managed);
    EXPECT_EQ(status.path_source, "desktopEnvironment") << shell;
    EXPECT_EQ(status.path, (desktop_tools / "tavo").native()) << shell;
    // It failed: the path stays, the version is unknown.
    EXPECT_EQ(status.version, std::nullopt) << shell;
  }

  env.set("SHELL", "/bin/bash");
  // The profile outlasts the two-second limit. The bound of 2800 ms is shorter than the sleep, so
  // passing shows that the profile was not waited for.
  write_script(home / ".bash_profile", "sleep 3\n");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(inspect(home, managed).path_source, "desktopEnvironment");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2800));

  // The login shell still times out, and now there is no desktop path to fall back on either.
  env.set("PATH", std::nullopt);
  const auto none = inspect(home, managed);
  EXPECT_EQ(none.path, std::nullopt);
  EXPECT_FALSE(none.uses_managed_cli);
}

TEST(TerminalProbeShell, AnEmptyShellVariableMeansTheAccountsShell) {
  test::ScopedEnv env("SHELL", "");
  const passwd* account = ::getpwuid(::geteuid());
  ASSERT_NE(account, nullptr);
  // getpwuid returns shared static storage, so the shell is copied before the tested function can
  // look up the account again and overwrite it.
  const std::string expected = account->pw_shell ? account->pw_shell : "";
  EXPECT_EQ(user_login_shell().value_or(""), expected);
  // fish is returned as it stands, although inspect will not ask it for a path.
  env.set("SHELL", "/usr/bin/fish");
  EXPECT_EQ(user_login_shell(), "/usr/bin/fish");
}

}  // namespace
}  // namespace tavo::cli
