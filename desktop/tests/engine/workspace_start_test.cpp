// Finding, attaching to and starting the Workspace Core, with the fake
// engine as a real child process. Each test copies the fake into a private
// directory beside its own scenario and log, and uses its own start lock.
#include "engine/workspace_start.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <thread>

#include "commands/app_state.hpp"
#include "common/home.hpp"
#include "engine/discovery_record.hpp"
#include "engine/engine_connection.hpp"
#include "engine/engine_process.hpp"
#include "engine/language_registry.hpp"
#include "engine/sidecar_path.hpp"
#include "engine/workspace_commands.hpp"
#include "engine_fixtures.hpp"
#include "support/background_child.hpp"
#include "support/fake_engine_dir.hpp"
#include "support/read_files.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

namespace tavo::engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Answer when the window runs out while the child still runs; the child then stays in the lock as
// pending. The message below is for a child that ended before it was confirmed, which leaves
// nothing pending.
const std::string not_confirmed =
    "Workspace startup is not yet confirmed; attachment may be retried without restarting or resending tasks";
const std::string exited_first = "Workspace Core startup failed; original data preserved";

// Fixture that points connect_or_start_workspace() at a private root, home, engine and lock. Tests
// change env_, options_ or the fake's scenario, call connect(), and compare its answer with two
// witnesses: the record the engine wrote and the log of its starts.
class WorkspaceStartTest : public ::testing::Test, protected test::FakeEngineDir {
 protected:
  void SetUp() override {
    // The skip leaves SetUp at once and the test body does not run.
    if (!fs::exists(test::built_fake_engine())) GTEST_SKIP() << "the fake engine is not built";
    ASSERT_TRUE(prepare());
    test::make_dir(host_home());
    // Both the explicit root and HOME lie inside the test's directory, so even a test that falls
    // back to the default root stays out of the user's own data.
    env_.set("TAVO_DESKTOP_WORKSPACE_ROOT", root().string());
    env_.set("HOME", host_home().string());
    // Unset here so that a value from the surrounding shell cannot change what the engine is
    // handed; tests that need these set them.
    env_.set("TAVO_DESKTOP_LEGACY_SOURCE_HOME", std::nullopt);
    env_.set("SystemRoot", std::nullopt);
    options_.sidecar = sidecar();
    // A lock of its own keeps one test's pending start from being seen by the next.
    options_.lock = &lock_;
    // An upper limit only: a start that is confirmed earlier returns earlier.
    options_.confirm_window = std::chrono::seconds(10);
  }

  void TearDown() override {
    // Engines go on running after connect() returns, so they are ended here. The negative id
    // signals the whole process group, which the engine leads. This comes before the waitpid
    // below, which would otherwise block on a late engine that is still running.
    for (const auto& run : runs()) ::kill(-run["pgid"].get<pid_t>(), SIGKILL);
    // A pending child is nobody else's to reap.
    if (lock_.pending) ::waitpid(lock_.pending->pid, nullptr, 0);
  }

  fs::path sidecar() const { return engine(); }
  fs::path host_home() const { return path() / "host-home"; }

  void scenario(const json& s) { write_scenario(s); }

  // One entry per start of the fake engine.
  std::vector<json> runs() const { return log("fake-engine-log.jsonl"); }

  // Reads the record as plain JSON without the checks of the code under test, so the two can be
  // compared.
  json record() const { return test::read_json(test::record_path(root())); }

  // Uses options_ as they are at the moment of the call, which lets a test alter the window or the
  // engine between two calls while both share lock_.
  Result<WorkspaceDevConnection> connect(const std::optional<std::string>& locale = std::nullopt) {
    return connect_or_start_workspace(locale, options_);
  }

  test::ScopedEnv env_;
  WorkspaceStartLock lock_;
  WorkspaceStartOptions options_;
};

TEST_F(WorkspaceStartTest, LaunchesTheEngineWithTheRealTimeLimits) {
  // Puts back the program's own window and polling interval in place of the fixture's window.
  options_.confirm_window = workspace_confirm_window;
  options_.poll_interval = workspace_poll_interval;
  env_.set("SystemRoot", "C:\\Windows");
  auto connection = connect("zh-HK");
  ASSERT_TRUE(connection.ok()) << connection.error();
  // A confirmed start leaves the lock, so the next call looks at the record instead of resuming.
  EXPECT_FALSE(lock_.pending.has_value());

  const auto written = record();
  EXPECT_EQ(connection->port, written["port"].get<uint16_t>());
  EXPECT_EQ(connection->token, written["token"].get<std::string>());
  EXPECT_EQ(connection->instance_id, written["instanceId"].get<std::string>());
  EXPECT_EQ(connection->root, root().string());

  const auto all = runs();
  ASSERT_EQ(all.size(), 1u);
  const auto& run = all[0];
  EXPECT_EQ(run["pid"], written["pid"]);
  // Port 0 leaves the choice to the engine, which is why the connection's port has to come from
  // the record.
  EXPECT_EQ(run["argv"], json({sidecar().string(), "workspace", "serve", "--root", root().string(), "--port", "0"}));
  // TearDown depends on this: signalling the negative group id must hit the engine and not the
  // test runner.
  EXPECT_EQ(run["pgid"], run["pid"]) << "leads a process group of its own";
  EXPECT_EQ(run["stdin"], "/dev/null");
  EXPECT_EQ(run["stdout"], "/dev/null");
  EXPECT_EQ(run["stderr"], "/dev/null");

  const auto account = os_account_identity();
  ASSERT_TRUE(account.ok());
  // Three homes are kept apart: HOME is the root's own `home`, the host home is the HOME that
  // SetUp replaced, and the discovery and legacy source homes are those of the operating system's
  // account.
  json expected = {{"HOME", (root() / "home").string()},
                   {"USERPROFILE", (root() / "home").string()},
                   {"TAVO_UPDATE_CHECK", "0"},
                   {"NO_COLOR", "1"},
                   {"TAVO_CLIENT_LOCALE", "zh-HK"},
                   {"TAVO_WORKSPACE_HOST_HOME", host_home().string()},
                   {"TAVO_WORKSPACE_DISCOVERY_HOME", account->home.string()},
                   {"TAVO_WORKSPACE_LEGACY_SOURCE_HOME", account->home.string()},
                   {"PATH", std::getenv("PATH")},
                   {"SystemRoot", "C:\\Windows"}};
  // An account may have no shell, and the variable is then left out rather than sent empty.
  if (account->shell) expected["TAVO_WORKSPACE_HOST_SHELL"] = *account->shell;
  // Compares the whole logged environment, so a variable too many fails just as a wrong value
  // does.
  EXPECT_EQ(run["env"], expected);
}

TEST_F(WorkspaceStartTest, AttachesToTheLiveEngineWithoutASecondProcess) {
  auto first = connect();
  ASSERT_TRUE(first.ok()) << first.error();
  // Nothing is pending any more, so this call can only find the engine through its record; the
  // equal port and token show that it did.
  auto second = connect();
  ASSERT_TRUE(second.ok()) << second.error();
  EXPECT_EQ(runs().size(), 1u);
  EXPECT_EQ(second->port, first->port);
  EXPECT_EQ(second->token, first->token);
}

TEST_F(WorkspaceStartTest, OverlappingCallsShareOneLaunch) {
  // Holds the record back for 300 ms, so that the second call has time to arrive while the first
  // start is unconfirmed.
  scenario({{"recordDelayMs", 300}});
  // Filled inside the threads and read only after both joins. Which thread launches is left open;
  // one run and one token must come out either way.
  std::optional<Result<WorkspaceDevConnection>> first;
  std::optional<Result<WorkspaceDevConnection>> second;
  std::thread a([&] { first.emplace(connect()); });
  std::thread b([&] { second.emplace(connect()); });
  a.join();
  b.join();
  ASSERT_TRUE(first->ok()) << first->error();
  ASSERT_TRUE(second->ok()) << second->error();
  EXPECT_EQ(first->value().token, second->value().token);
  EXPECT_EQ(runs().size(), 1u);
}

TEST_F(WorkspaceStartTest, ResumesThePendingStartInsteadOfLaunchingAgain) {
  scenario({{"recordDelayMs", 1500}});
  // The window of 200 ms ends long before the record comes at 1500 ms, so the first call gives up
  // while its child is still starting.
  options_.confirm_window = std::chrono::milliseconds(200);
  auto early = connect();
  ASSERT_FALSE(early.ok());
  EXPECT_EQ(early.error(), not_confirmed);
  ASSERT_TRUE(lock_.pending.has_value());
  const pid_t child = lock_.pending->pid;
  EXPECT_TRUE(process_is_alive(static_cast<uint32_t>(child))) << "a late engine is not killed";

  // Another root must wait for the pending one.
  test::TempDir other;
  // A valid root, but a different one. The refusal must leave the pending child as it was, which
  // the pid comparison below checks.
  env_.set("TAVO_DESKTOP_WORKSPACE_ROOT", other.path().string());
  auto elsewhere = connect();
  ASSERT_FALSE(elsewhere.ok());
  EXPECT_EQ(elsewhere.error(), "Another owned Workspace startup is still pending; no new engine was launched");
  ASSERT_TRUE(lock_.pending.has_value());
  EXPECT_EQ(lock_.pending->pid, child);

  // Same directory, spelled with a trailing slash: the pending start has to be matched by the
  // directory and not by the text of the variable.
  env_.set("TAVO_DESKTOP_WORKSPACE_ROOT", root().string() + "/");
  options_.confirm_window = std::chrono::seconds(10);
  auto resumed = connect();
  ASSERT_TRUE(resumed.ok()) << resumed.error();
  EXPECT_FALSE(lock_.pending.has_value());
  // The record names the child of the first call, so the third call took over that start.
  EXPECT_EQ(record()["pid"], child);
  EXPECT_EQ(runs().size(), 1u);
}

// Rounds far longer than any start: confirmation follows the record, not
// the end of the round that was running when it came.
TEST_F(WorkspaceStartTest, ConfirmsWhenTheRecordAppearsRatherThanAtTheEndOfTheRound) {
  scenario({{"recordDelayMs", 300}});
  options_.poll_interval = std::chrono::seconds(8);
  const auto started = std::chrono::steady_clock::now();
  auto connection = connect();
  ASSERT_TRUE(connection.ok()) << connection.error();
  // The record comes after about 0.3 s and a full round would end at 8 s. A limit of 4 s lies
  // between them with room for a slow machine.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));
  EXPECT_EQ(record()["pid"], runs()[0]["pid"]);
}

TEST_F(WorkspaceStartTest, RecordWrittenWhileNobodyWatchedIsConfirmedByTheFirstLook) {
  scenario({{"recordDelayMs", 300}});
  // A window of zero launches the engine and gives up at once, so the record gets written with no
  // call waiting for it.
  options_.confirm_window = std::chrono::milliseconds(0);
  auto early = connect();
  ASSERT_FALSE(early.ok());
  ASSERT_TRUE(lock_.pending.has_value());
  const auto child = static_cast<uint32_t>(lock_.pending->pid);
  ASSERT_TRUE(test::wait_until(
      [&] {
        // Waits for a record that can be read and names this child; the file's mere existence
        // would not show that it is complete.
        auto written = read_private_discovery_at(test::record_path(root()));
        return written.ok() && written->record.pid == child;
      },
      10000));

  options_.confirm_window = std::chrono::seconds(10);
  // The record will not change again, so waiting for a change would last the full 8 s. Only a look
  // at it before the first wait stays under the 4 s checked below.
  options_.poll_interval = std::chrono::seconds(8);
  const auto started = std::chrono::steady_clock::now();
  auto resumed = connect();
  ASSERT_TRUE(resumed.ok()) << resumed.error();
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));
}

TEST_F(WorkspaceStartTest, RecordNamingAnotherLiveEngineIsNeverTakenForTheChild) {
  test::TempDir other_bin;
  test::ChildProcess other(test::tavo_named_sleep(other_bin.path()), {"60"});
  // The fake writes the pid of the other process into its record, and that process is alive and
  // called `tavo`. Confirmation has to compare the pid with the child's own.
  scenario({{"recordPid", other.pid()}});
  options_.confirm_window = std::chrono::milliseconds(600);
  auto connection = connect();
  ASSERT_FALSE(connection.ok());
  EXPECT_EQ(connection.error(), not_confirmed);
  // The child has neither failed nor been confirmed, so it stays pending.
  EXPECT_TRUE(lock_.pending.has_value());
}

TEST_F(WorkspaceStartTest, ChildThatExitsFirstFailsAndTheNextCallStartsOver) {
  scenario({{"exitImmediately", 7}});
  auto first = connect();
  ASSERT_FALSE(first.ok());
  EXPECT_EQ(first.error(), exited_first);
  // A dead child must be cleared from the lock, or the next call would resume it instead of
  // launching. The two runs counted below show the fresh launch.
  EXPECT_FALSE(lock_.pending.has_value());
  auto second = connect();
  ASSERT_FALSE(second.ok());
  EXPECT_EQ(second.error(), exited_first);
  EXPECT_EQ(runs().size(), 2u);
}

TEST_F(WorkspaceStartTest, StaleRecordOfADeadEngineLeadsToALaunch) {
  test::make_workspace_root(root());
  const pid_t gone = test::dead_pid();
  // The record is valid in form and only its engine is gone, so it must not block a start; the new
  // engine's record takes its place.
  test::write_record(root(), test::record_json(static_cast<uint32_t>(gone)).dump());
  auto connection = connect();
  ASSERT_TRUE(connection.ok()) << connection.error();
  ASSERT_EQ(runs().size(), 1u);
  EXPECT_EQ(record()["pid"], runs()[0]["pid"]);
}

TEST_F(WorkspaceStartTest, ReusedPidOfAnotherProgramCountsAsADeadEngine) {
  test::TempDir elsewhere;
  // Any other program, and a program called `tavo` that is not our engine.
  for (const fs::path& program : {fs::path("/bin/sleep"), test::tavo_named_sleep(elsewhere.path())}) {
    test::ChildProcess unrelated(program, {"60"});
    test::make_workspace_root(root());
    // In the second round this replaces the record left by the engine of the first.
    test::write_record(root(), test::record_json(static_cast<uint32_t>(unrelated.pid())).dump());
    // The log grows over both rounds, so the count is taken first: 0 to 1 in the first round, 1 to
    // 2 in the second.
    const auto launched = runs().size();
    auto connection = connect();
    ASSERT_TRUE(connection.ok()) << program << ": " << connection.error();
    ASSERT_EQ(runs().size(), launched + 1) << program;
    EXPECT_NE(record()["pid"], unrelated.pid());
    EXPECT_EQ(record()["pid"], runs().back()["pid"]);
    ::kill(-runs().back()["pgid"].get<pid_t>(), SIGKILL);
  }
}

TEST_F(WorkspaceStartTest, EngineThatIsALinkToAVersionedFileIsAttachedToAgain) {
  // The fake moves to a versioned name and its old path becomes a link to it. The running engine
  // is then known by the versioned file, so the second call must follow the link to recognise it.
  fs::rename(sidecar(), bin() / "tavo-1.2.0");
  fs::create_symlink("tavo-1.2.0", sidecar());
  auto first = connect();
  ASSERT_TRUE(first.ok()) << first.error();
  auto second = connect();
  ASSERT_TRUE(second.ok()) << second.error();
  EXPECT_EQ(runs().size(), 1u);
  EXPECT_EQ(second->token, first->token);
}

TEST_F(WorkspaceStartTest, UnsafeRecordIsRefusedAndLeftInPlace) {
  test::TempDir engine_bin;
  // This `tavo` is not the configured sidecar, which with a private record would lead to a launch.
  // The refusal here shows that the record's mode is judged before its pid.
  test::ChildProcess engine(test::tavo_named_sleep(engine_bin.path()), {"60"});
  test::make_workspace_root(root());
  const std::string text = test::record_json(static_cast<uint32_t>(engine.pid())).dump();
  test::write_record(root(), text, 0644);
  auto connection = connect();
  ASSERT_FALSE(connection.ok());
  EXPECT_EQ(connection.error(), "Existing Workspace discovery is unsafe; data preserved");
  EXPECT_TRUE(runs().empty());
  // Neither the mode nor the content is touched: the record is not repaired, replaced or deleted.
  EXPECT_EQ(test::mode_of(test::record_path(root())), 0644u);
  EXPECT_EQ(record().dump(), text);
}

TEST_F(WorkspaceStartTest, LiveEngineThatFailsValidationIsNotAttached) {
  test::TempDir engine_bin;
  // The sleeping `tavo` is itself the sidecar, so its pid counts as our live engine and only the
  // layout's defect can decide the answer.
  options_.sidecar = test::tavo_named_sleep(engine_bin.path());
  test::ChildProcess engine(*options_.sidecar, {"60"});
  const auto pid = static_cast<uint32_t>(engine.pid());
  const std::vector<std::pair<std::string, std::function<void()>>> layouts = {
      {"port 0", [&] { test::write_record(root(), test::record_json(pid, 0).dump()); }},
      {"upper-case token",
       [&] {
         auto r = test::record_json(pid);
         r["token"] = std::string(64, 'A');
         test::write_record(root(), r.dump());
       }},
      {"identity with a fourth key",
       [&] {
         auto identity = test::identity_json();
         identity["extra"] = 1;
         test::write_file(root() / ".tavo" / "workspace-root-v1.json", identity.dump());
         test::write_record(root(), test::record_json(pid).dump());
       }},
  };
  // Here `prepare` is the layout's function and hides the fixture's method of that name.
  for (const auto& [what, prepare] : layouts) {
    test::make_workspace_root(root());
    prepare();
    auto connection = connect();
    ASSERT_FALSE(connection.ok()) << what;
    EXPECT_EQ(connection.error(), "Existing Workspace engine cannot be safely attached") << what;
  }
  EXPECT_TRUE(runs().empty());
}

TEST_F(WorkspaceStartTest, SidecarMustBeARegularFile) {
  // One path does not exist; the other exists but is a directory.
  for (const fs::path& sidecar : {bin() / "missing", bin()}) {
    options_.sidecar = sidecar;
    auto connection = connect();
    ASSERT_FALSE(connection.ok());
    EXPECT_EQ(connection.error(), "The exact Tavo Core sidecar is unavailable");
  }
  EXPECT_FALSE(lock_.pending.has_value());
}

// Without an execute bit the file is still a regular one, so it passes the sidecar check and fails
// only when it is started. No child exists then, hence nothing may be pending.
TEST_F(WorkspaceStartTest, SidecarThatCannotRunIsNotStarted) {
  ::chmod(sidecar().c_str(), 0644);
  auto connection = connect();
  ASSERT_FALSE(connection.ok());
  EXPECT_EQ(connection.error(), "Cannot start Workspace Core");
  EXPECT_FALSE(lock_.pending.has_value());
  EXPECT_TRUE(runs().empty());
}

TEST_F(WorkspaceStartTest, InterfaceLanguageIsCheckedBeforeTheLock) {
  // A call that gets as far as this lock fails with the lock's message. A bad tag that answers
  // with the language message was therefore refused earlier.
  lock_.broken = true;
  // Tags are matched exactly: neither another case of `en` nor a region added to it is accepted.
  for (const std::string tag : {"EN", "en-US", ""}) {
    auto connection = connect(tag);
    ASSERT_FALSE(connection.ok());
    EXPECT_EQ(connection.error(), "Invalid interface language") << tag;
  }
  auto valid = connect("ja");
  ASSERT_FALSE(valid.ok());
  EXPECT_EQ(valid.error(), "Workspace startup lock unavailable");
  for (const std::string tag : {"en", "zh-Hans", "zh-Hant", "zh-HK", "ja", "ko"}) {
    EXPECT_TRUE(validated_interface_language(tag).ok()) << tag;
  }
  // No tag means English, whereas a wrong tag is an error and does not fall back.
  EXPECT_EQ(validated_interface_language(std::nullopt).value(), "en");
  // The second argument takes the place of the bundled registry's text; if that cannot be parsed,
  // even a good tag is refused.
  EXPECT_EQ(validated_interface_language("en", "{not json").error(), "Invalid bundled language registry");
}

TEST_F(WorkspaceStartTest, ExplicitRootMustBeAPrivateDirectory) {
  test::make_dir(path() / "open", 0755);
  // The link leads to the root the other tests start in, so it is refused for being a link and not
  // for what it points to.
  fs::create_directory_symlink(root(), path() / "link");
  const std::vector<std::pair<std::string, std::string>> roots = {
      {"", "Workspace Dev directory unavailable"},
      {(path() / "open").string(), "Workspace Dev directories must be owned by this user with mode 0700"},
      {(path() / "link").string(), "Workspace Dev requires canonical non-symlink directories"},
  };
  for (const auto& [value, message] : roots) {
    env_.set("TAVO_DESKTOP_WORKSPACE_ROOT", value);
    auto connection = connect();
    ASSERT_FALSE(connection.ok()) << value;
    EXPECT_EQ(connection.error(), message) << value;
  }
  EXPECT_TRUE(runs().empty());
}

TEST_F(WorkspaceStartTest, DefaultRootIsCreatedOwnerOnlyAndKeptWhenTheLaunchFails) {
  env_.set("TAVO_DESKTOP_WORKSPACE_ROOT", std::nullopt);
  // The sidecar is looked for after the root has been prepared, so this failure leaves the new
  // directories behind, and both must have mode 0700.
  options_.sidecar = bin() / "missing";
  auto connection = connect();
  ASSERT_FALSE(connection.ok());
  EXPECT_EQ(connection.error(), "The exact Tavo Core sidecar is unavailable");
  EXPECT_EQ(test::mode_of(host_home() / ".tavo"), 0700u);
  EXPECT_EQ(test::mode_of(host_home() / ".tavo" / "workspaces-v1"), 0700u);
}

TEST_F(WorkspaceStartTest, OpenDataDirectoryIsNotRepaired) {
  env_.set("TAVO_DESKTOP_WORKSPACE_ROOT", std::nullopt);
  // An existing directory with a wider mode is refused as it is: its mode is not tightened and
  // nothing is created inside it.
  test::make_dir(host_home() / ".tavo", 0755);
  auto connection = connect();
  ASSERT_FALSE(connection.ok());
  EXPECT_EQ(connection.error(), "Workspace Dev directories must be owned by this user with mode 0700");
  EXPECT_EQ(test::mode_of(host_home() / ".tavo"), 0755u);
  EXPECT_FALSE(fs::exists(host_home() / ".tavo" / "workspaces-v1"));
}

TEST_F(WorkspaceStartTest, IsolatedCandidateHandsTheEngineItsFixtureSource) {
  // The flag is global to the process. Clearing it in a destructor also covers a failed ASSERT,
  // which returns early and would otherwise leave later tests isolated.
  struct IsolationFlag {
    IsolationFlag() { LOCAL_CANDIDATE_ISOLATION.store(true); }
    ~IsolationFlag() { LOCAL_CANDIDATE_ISOLATION.store(false); }
  } isolated;
  // SetUp has unset the legacy source variable, so the isolated start has no source and must stop
  // before launching.
  auto without_source = connect();
  ASSERT_FALSE(without_source.ok());
  EXPECT_EQ(without_source.error(), "Isolated candidate requires an explicit legacy fixture source");
  EXPECT_TRUE(runs().empty());

  // Resolved first, so that the path handed to the engine can be compared as text even if the
  // temporary directory is reached through a link.
  const fs::path temp = fs::canonical(path());
  const fs::path fixture = temp / "fixture";
  test::make_dir(fixture / ".tavo");
  test::make_dir(fixture);
  test::write_file(fixture / ".tavo" / "local-inheritance-fixture-v1.json",
                   R"({"schemaVersion":1,"kind":"synthetic-source"})");
  env_.set("TMPDIR", temp.string());
  env_.set("TAVO_DESKTOP_LEGACY_SOURCE_HOME", fixture.string());
  auto connection = connect();
  ASSERT_TRUE(connection.ok()) << connection.error();
  ASSERT_EQ(runs().size(), 1u);
  // Both variables name the fixture, where a normal start passes the account's home; an isolated
  // engine is thus not pointed at the user's data.
  EXPECT_EQ(runs()[0]["env"]["TAVO_WORKSPACE_DISCOVERY_HOME"], fixture.string());
  EXPECT_EQ(runs()[0]["env"]["TAVO_WORKSPACE_LEGACY_SOURCE_HOME"], fixture.string());
}

TEST(BundledSidecarPathTest, NamesTavoBesideTheExecutable) {
  // Only the last part of the path is exchanged, and these paths need not exist. A bare `/` has no
  // file name to exchange and gives no answer.
  EXPECT_EQ(bundled_sidecar_path("/opt/tavo/tavo-desktop"), fs::path("/opt/tavo/tavo"));
  EXPECT_EQ(bundled_sidecar_path("/tavo-desktop"), fs::path("/tavo"));
  EXPECT_FALSE(bundled_sidecar_path("/").has_value());
  auto self = desktop_executable_path();
  ASSERT_TRUE(self.ok()) << self.error();
  // Tied to the name of the test program; renaming that build target means changing this line.
  EXPECT_EQ(self->filename(), "tavo_desktop_tests");
}

// Runs each blocking job on a thread of its own, joined at the end.
struct ThreadRuntime : Runtime {
  std::vector<std::thread> threads;
  ~ThreadRuntime() override {
    // Destroying a thread that was not joined ends the whole process, so the join has to happen
    // here.
    for (auto& t : threads) t.join();
  }
  void spawn(std::function<void()> task) override { threads.emplace_back(std::move(task)); }
  void spawn_blocking(std::function<void()> work) override { threads.emplace_back(std::move(work)); }
};

// A pool that has gone away: it takes the job and drops it unrun.
struct DroppingRuntime : Runtime {
  void spawn(std::function<void()>) override {}
  // The job is destroyed on return together with whatever it holds, so a command waiting for its
  // answer has to notice that none will come.
  void spawn_blocking(std::function<void()>) override {}
};

TEST_F(WorkspaceStartTest, CommandRemembersTheConnectionBeforeAnswering) {
  ThreadRuntime runtime;
  CommandContext ctx;
  ctx.runtime = &runtime;
  // A null locale is taken like an absent one; the engine is handed `en`, as the last check of
  // this test shows.
  auto answer = workspace_connection_command(ctx, Json{{"clientLocale", nullptr}}, options_);
  ASSERT_TRUE(answer.ok()) << answer.error();
  const auto written = record();
  std::vector<std::string> keys;
  for (const auto& item : answer->items()) keys.push_back(item.key());
  // The order is part of the check. It is not alphabetical, so the answer's type has to keep keys
  // as they were inserted.
  EXPECT_EQ(keys, (std::vector<std::string>{"port", "token", "instanceId", "root", "syntheticOnly", "executionMode"}));
  EXPECT_EQ((*answer)["token"].get<std::string>(), written["token"].get<std::string>());
  EXPECT_EQ((*answer)["syntheticOnly"], false);
  EXPECT_EQ((*answer)["executionMode"], "workspace");
  // Kept outside the context, so it can be read here as soon as the command has answered.
  const auto remembered = remembered_connection();
  ASSERT_TRUE(remembered.has_value());
  EXPECT_EQ(remembered->port, written["port"].get<uint16_t>());
  EXPECT_EQ(remembered->token, written["token"].get<std::string>());
  EXPECT_EQ(runs()[0]["env"]["TAVO_CLIENT_LOCALE"], "en");
}

TEST_F(WorkspaceStartTest, CommandFailureLeavesTheRememberedConnection) {
  // Puts a known connection in place first, so that a failed command which overwrote or cleared it
  // would be noticed by the port.
  remember(40999, std::string(64, 'e'));
  ThreadRuntime runtime;
  CommandContext ctx;
  ctx.runtime = &runtime;
  options_.sidecar = bin() / "missing";
  auto answer = workspace_connection_command(ctx, Json::object(), options_);
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.error(), "The exact Tavo Core sidecar is unavailable");
  EXPECT_EQ(remembered_connection()->port, 40999);

  // A number is not a locale. Only the argument's name is looked for in the message, so the rest
  // of its wording may change.
  auto bad_argument = workspace_connection_command(ctx, Json{{"clientLocale", 5}}, options_);
  ASSERT_FALSE(bad_argument.ok());
  EXPECT_NE(bad_argument.error().find("clientLocale"), std::string::npos) << bad_argument.error();
}

TEST_F(WorkspaceStartTest, CommandWhoseWorkerNeverRunsAnswersWorkerUnavailable) {
  DroppingRuntime runtime;
  CommandContext ctx;
  ctx.runtime = &runtime;
  auto answer = workspace_connection_command(ctx, Json::object(), options_);
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.error(), "Workspace startup worker unavailable");
  // The launch is part of the dropped job, so no engine may have been started.
  EXPECT_TRUE(runs().empty());
}

}  // namespace
}  // namespace tavo::engine
