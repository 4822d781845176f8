// The older engine started, read back and retired with the fake engine as a
// real child process. Each test has its own home, PATH and copy of the fake.
#include "engine/legacy_serve.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "common/thread_pool_runtime.hpp"
#include "common/unique_fd.hpp"
#include "engine/engine_process.hpp"
#include "engine/executable_identity.hpp"
#include "engine/serve_launch.hpp"
#include "engine_fixtures.hpp"
#include "shell/dispatcher.hpp"
#include "support/background_child.hpp"
#include "support/fake_engine_dir.hpp"
#include "support/read_files.hpp"
#include "support/scoped_env.hpp"

namespace tavo::engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test::wait_until;

// A listener on a loopback port (0: one the system picks), held for the
// scope; `port` stays 0 when the port cannot be had.
struct HeldPort {
  // The three calls are chained, so `port` is set only if the socket is bound, listening and can
  // report its address. With `wanted` 0 the system picks the port at bind, and getsockname is what
  // reveals it. A port already in use fails at bind and leaves `port` at 0.
  explicit HeldPort(uint16_t wanted = 0) : fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(wanted);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (::bind(fd.get(), reinterpret_cast<sockaddr*>(&address), size) == 0 && ::listen(fd.get(), 1) == 0 &&
        ::getsockname(fd.get(), reinterpret_cast<sockaddr*>(&address), &size) == 0) {
      port = ntohs(address.sin_port);
    }
  }
  UniqueFd fd;
  uint16_t port = 0;
};

// Gives each test a private home and environment, starts engines through start_serve and compares
// what the fake logged about its own launch with what the desktop side reads back. Pids of engines
// started here are kept for TearDown, so a test that fails halfway leaves none running.
class LegacyServe : public ::testing::Test, protected test::FakeEngineDir {
 protected:
  void SetUp() override {
    ASSERT_TRUE(prepare()) << test::built_fake_engine();
    test::make_dir(home());
    env_.set("HOME", home().string());
    // The relative entry comes first to show that it is passed over: only absolute PATH entries
    // are searched, and the fake lies in bin().
    env_.set("PATH", "relative:" + bin().string() + ":/usr/bin:/bin");
    // This and the next two values stand for what a desktop might have inherited. The first must
    // not reach the engine, the second must become "1", and the third gives way only when a
    // `vorlix` lies beside the desktop.
    env_.set("TAVO_CODE_RUNTIME_PATH", "/runtime");
    env_.set("TAVO_DESKTOP_SIDECAR", "0");
    env_.set("TAVO_VORLIX_PATH", "/desktop/own/vorlix");
    // No `tavo` beside this desktop: the search reaches PATH.
    options_.desktop_executable = path() / "app" / "tavo-desktop";
    // Tests run side by side: each prefers a port of its own.
    const HeldPort probe;
    // The probe closes when SetUp ends, so the port is free again by the time a test starts its
    // engine.
    options_.preferred_port = probe.port;
  }

  void TearDown() override {
    // A negative pid signals the whole process group. That works because the engine leads its own
    // group, which the first test checks through `pgid`. For a group already gone the call merely
    // fails.
    for (const pid_t pid : started_) ::kill(-pid, SIGKILL);
  }

  fs::path home() const { return path() / "home"; }
  fs::path data() const { return home() / ".tavo"; }
  fs::path record() const { return data() / "serve.json"; }
  fs::path log_file() const { return data() / "serve.log"; }
  // What the fake logged about its launches, one entry for each start. An empty list therefore
  // proves that nothing was launched.
  std::vector<json> runs() const { return log("fake-engine-log.jsonl"); }

  // Tests start engines through here so that the pid is noted at once, before any later check can
  // fail. A refused start adds nothing.
  Result<uint32_t> start() {
    auto pid = start_serve(options_);
    if (pid) started_.push_back(static_cast<pid_t>(*pid));
    return pid;
  }

  // Starts an engine and waits until its record is readable.
  uint32_t start_and_wait() {
    // Returns 0 when the start failed, which is why callers test for a pid above 0.
    auto pid = start();
    EXPECT_TRUE(pid) << pid.error();
    if (!pid) return 0;
    EXPECT_TRUE(wait_until([&] { return recorded_pid() == *pid; }, 10000)) << "no record of " << *pid;
    return *pid;
  }

  // Reads through read_discovery and not from the file, so it is null whenever the desktop would
  // see no record, even if a file is there.
  json recorded_pid() const {
    const auto text = read_discovery();
    if (!text) return nullptr;
    return json::parse(*text).value("pid", json());
  }

  // Writes a record by hand, so that a test can make it name a process that is no engine, or one
  // that is dead.
  void write_record_of(pid_t pid) const {
    test::make_dir(data());
    test::write_file(record(), json({{"host", "127.0.0.1"}, {"port", 1}, {"token", "t"}, {"pid", pid}}).dump());
  }

  static bool gone(uint32_t pid) {
    return wait_until([&] { return !process_is_alive(pid); }, 5000);
  }

  test::ScopedEnv env_;
  StartServeOptions options_;
  std::vector<pid_t> started_;
};

TEST_F(LegacyServe, StartsTheEngineWithItsLogAndReadsItBack) {
  write_scenario({{"logLines", 3}});
  test::write_file(bin() / "vorlix", "", 0755);
  // Moves the desktop into bin(), so both `tavo` and `vorlix` now lie beside it. The engine must
  // then be given that `vorlix` in place of the path set in SetUp.
  options_.desktop_executable = bin() / "tavo-desktop";
  ::umask(022);
  const uint32_t pid = start_and_wait();
  ASSERT_GT(pid, 0u);

  // Under the umask of 022 set above, default modes would come out as 0755 and 0644. The private
  // modes must therefore be asked for explicitly.
  EXPECT_EQ(test::mode_of(data()), 0700u);
  EXPECT_EQ(test::mode_of(log_file()), 0600u);
  const auto all = runs();
  ASSERT_EQ(all.size(), 1u);
  const json& run = all[0];
  EXPECT_EQ(run["pid"], pid);
  EXPECT_EQ(run["pgid"], pid);
  const std::string port = run["argv"][3].get<std::string>();
  // The port is taken from the command line itself, since the preferred one may have been lost to
  // another process. The record and the log are then held to the same number.
  EXPECT_EQ(run["argv"], json({engine().string(), "serve", "--port", port}));
  EXPECT_EQ(run["stdin"], "/dev/null");
  EXPECT_EQ(run["stdout"], log_file().string());
  EXPECT_EQ(run["stderr"], log_file().string());
  const json& env = run["env"];
  EXPECT_EQ(env.value("TAVO_DESKTOP_SIDECAR", ""), "1");
  EXPECT_FALSE(env.contains("TAVO_CODE_RUNTIME_PATH"));
  EXPECT_EQ(env.value("TAVO_VORLIX_PATH", ""), (bin() / "vorlix").string());
  EXPECT_EQ(env.value("HOME", ""), home().string());

  const json record_json = json::parse(read_discovery().value());
  EXPECT_EQ(record_json["port"].dump(), port);
  // One line for the listener and three for `logLines`. The text ends without a newline.
  EXPECT_EQ(read_serve_log(), "fake engine: tavo serve listening on 127.0.0.1:" + port +
                                  "\nfake engine: log line 1\nfake engine: log line 2\nfake engine: log line 3");
}

TEST_F(LegacyServe, EnvironmentIsTheDesktopsWithTheEngineMarks) {
  // TAVO_CODE_RUNTIME_PATHS differs from the dropped name only by its last letter, so names must
  // be compared whole and not by prefix. `EMPTY=` checks that a variable with no value survives.
  const char* desktop[] = {"HOME=/h",
                           "TAVO_CODE_RUNTIME_PATH=/r",
                           "TAVO_DESKTOP_SIDECAR=0",
                           "TAVO_VORLIX_PATH=/own",
                           "TAVO_CODE_RUNTIME_PATHS=kept",
                           "EMPTY=",
                           nullptr};
  // Replaced variables are removed and appended at the end, never doubled: TAVO_DESKTOP_SIDECAR=0
  // is gone and =1 comes last. Without a `vorlix` the desktop's own path stays where it was; with
  // one, as below, it is removed and the new path follows the mark.
  EXPECT_EQ(serve_environment(desktop, std::nullopt),
            (std::vector<std::string>{"HOME=/h", "TAVO_VORLIX_PATH=/own", "TAVO_CODE_RUNTIME_PATHS=kept",
                                      "EMPTY=", "TAVO_DESKTOP_SIDECAR=1"}));
  EXPECT_EQ(serve_environment(desktop, fs::path("/app/vorlix")),
            (std::vector<std::string>{"HOME=/h", "TAVO_CODE_RUNTIME_PATHS=kept", "EMPTY=", "TAVO_DESKTOP_SIDECAR=1",
                                      "TAVO_VORLIX_PATH=/app/vorlix"}));
}

TEST_F(LegacyServe, PortIsThePreferredOneUnlessItIsHeld) {
  HeldPort held;
  ASSERT_NE(held.port, 0);
  options_.preferred_port = held.port;
  ASSERT_TRUE(start());
  ASSERT_TRUE(wait_until([&] { return runs().size() == 1; }, 10000));
  EXPECT_NE(runs()[0]["argv"][3], std::to_string(held.port));

  {
    // Held by this test; when another process holds it instead, it may let go at
    // any moment, so only a hold of our own proves anything.
    const HeldPort standard(preferred_serve_port);
    if (standard.port == preferred_serve_port) EXPECT_NE(choose_serve_port().value(), preferred_serve_port);
  }
  uint16_t free = 0;
  {
    // The inner scope closes the probe before the port is asked for. It accepted no connection, so
    // nothing lingers to keep the port from being bound again.
    const HeldPort probe;
    free = probe.port;
  }
  EXPECT_EQ(choose_serve_port(free).value(), free);
}

TEST_F(LegacyServe, ASecondStartRetiresTheFirstEngine) {
  // The first engine's record is what leads the second start to it, so start_and_wait must have
  // seen that record before the second call.
  const uint32_t first = start_and_wait();
  const uint32_t second = start_and_wait();
  EXPECT_NE(first, second);
  EXPECT_TRUE(gone(first));
  EXPECT_TRUE(process_is_alive(second));
  EXPECT_EQ(runs().size(), 2u);
}

TEST_F(LegacyServe, TerminateStopsTheEngineAndItsRecordGoes) {
  const uint32_t pid = start_and_wait();
  ASSERT_TRUE(terminate_legacy_serve(pid));
  // Checked without waiting: when terminate_legacy_serve succeeds, the process has already gone.
  EXPECT_FALSE(process_is_alive(pid));
  EXPECT_FALSE(fs::exists(record()));
  EXPECT_EQ(read_discovery(), std::nullopt);
  // Once gone, there is nothing left to retire.
  EXPECT_EQ(terminate_legacy_serve(pid).error(), "inspect serve discovery: No such file or directory");
}

TEST_F(LegacyServe, AnUnrelatedProcessIsNeverSignalled) {
  test::BackgroundChild sleeper("/bin/sleep", {"sleep", "30"}, {});
  ASSERT_TRUE(sleeper.started());
  write_record_of(sleeper.pid());
  // The refusal names the file the process really runs, which may differ from /bin/sleep where
  // that is a link, so the expected text is built from the same lookup.
  const std::string target = process_executable(static_cast<uint32_t>(sleeper.pid())).value().string();
  const std::string refusal =
      "refusing to stop pid " + std::to_string(sleeper.pid()) + ": " + target + " is not a Desktop-managed Tavo engine";

  EXPECT_EQ(terminate_legacy_serve(static_cast<uint32_t>(sleeper.pid())).error(), refusal);
  // A start has to retire the recorded process first. As that is refused, it must fail as well,
  // leaving the sleeper, the record and the run log untouched.
  const auto started = start();
  ASSERT_FALSE(started);
  EXPECT_EQ(started.error(), "Tavo Desktop could not safely recover the previous engine: " + refusal +
                                 ". Stop the identified process or remove ~/.tavo/serve.json after confirming it is "
                                 "stale, then retry.");
  EXPECT_FALSE(sleeper.wait_exit(100).has_value());
  EXPECT_TRUE(fs::exists(record()));
  EXPECT_TRUE(runs().empty());
}

TEST_F(LegacyServe, AChangedPidIsRefusedAndNothingIsSignalled) {
  const uint32_t pid = start_and_wait();
  // The caller names the engine it believes is running. If the record says 500 and the caller 501,
  // the engine is taken to have changed and neither is signalled.
  EXPECT_EQ(terminate_legacy_serve(pid + 1).error(), "the running Tavo engine changed; reconnect before restarting it");
  EXPECT_TRUE(process_is_alive(pid));
  EXPECT_EQ(recorded_pid(), pid);
}

TEST_F(LegacyServe, AStaleRecordIsRemovedWithoutASignal) {
  write_record_of(test::dead_pid());
  // Reading hides a record whose process is dead but leaves the file alone. Only the start that
  // follows replaces it.
  EXPECT_EQ(read_discovery(), std::nullopt);
  EXPECT_TRUE(fs::exists(record()));
  const uint32_t pid = start_and_wait();
  EXPECT_GT(pid, 0u);
}

TEST_F(LegacyServe, AnEngineThatIgnoresSigtermKeepsItsRecord) {
  write_scenario({{"ignoreSigterm", true}});
  const uint32_t pid = start_and_wait();
  const std::string text = test::read_text(record());
  RetirementSteps quick = default_retirement_steps();
  // Shortens the wait to 300 ms to keep the test quick. The message still speaks of 5 seconds
  // because its text is fixed.
  quick.stop_window = std::chrono::milliseconds(300);
  EXPECT_EQ(terminate_legacy_serve(pid, quick).error(), "legacy Tavo engine did not stop within 5 seconds");
  EXPECT_TRUE(process_is_alive(pid));
  // The engine still runs, so its record must stay byte for byte: without it nothing could find
  // the engine again.
  EXPECT_EQ(test::read_text(record()), text);
}

TEST_F(LegacyServe, ARecordRewrittenDuringTheWaitStays) {
  write_scenario({{"rewriteRecordOnStop", true}});
  const uint32_t pid = start_and_wait();
  const std::string text = test::read_text(record());
  // The old engine does stop, but the record is no longer the one read at the beginning. It may
  // belong to a newer engine, so it is kept and the call reports failure.
  EXPECT_EQ(terminate_legacy_serve(pid).error(),
            "another Tavo engine started while the old engine was retiring; reconnect and retry");
  EXPECT_TRUE(gone(pid));
  EXPECT_TRUE(fs::exists(record()));
  EXPECT_NE(test::read_text(record()), text);
}

TEST_F(LegacyServe, AnEngineStartedThroughAPathLinkIsRetired) {
  test::make_dir(path() / "links");
  fs::create_symlink(engine(), path() / "links" / "tavo");
  env_.set("PATH", (path() / "links").string());
  const uint32_t pid = start_and_wait();
  // The engine is launched by its link path while the system reports the file behind it.
  // Retirement has to recognise the engine although the two differ.
  EXPECT_EQ(runs().at(0)["argv"][0], (path() / "links" / "tavo").string());
  EXPECT_EQ(process_executable(pid).value(), engine());
  ASSERT_TRUE(terminate_legacy_serve(pid));
  EXPECT_FALSE(process_is_alive(pid));
}

TEST_F(LegacyServe, AnEngineWhoseFileWasReplacedIsStillOurs) {
  const fs::path installed = data() / "bin" / "tavo";
  // The bin directory under the data directory is searched too, and PATH is cut down below so that
  // the engine can only come from there.
  test::make_dir(installed.parent_path());
  fs::copy_file(engine(), installed);
  env_.set("PATH", "/usr/bin:/bin");
  const uint32_t pid = start_and_wait();
  // An update puts a new file in its place while the engine runs.
  fs::copy_file(engine(), installed.string() + ".new");
  // Renaming swaps the directory entry and leaves the running file intact, whereas writing over a
  // running executable would be refused. Linux then reports the old path with " (deleted)" added,
  // and retirement must still accept it.
  fs::rename(installed.string() + ".new", installed);
  EXPECT_EQ(process_executable(pid).value(), installed.string() + " (deleted)");
  ASSERT_TRUE(terminate_legacy_serve(pid));
  EXPECT_FALSE(process_is_alive(pid));
}

TEST_F(LegacyServe, ARecordThatIsNotAPlainFileBlocksTheStart) {
  test::make_dir(data());
  test::write_file(path() / "elsewhere.json", json({{"pid", 4242}}).dump());
  // The link leads to a readable record, so the refusal is about the link itself and not about its
  // content. The directory put in its place below gets the same answer.
  fs::create_symlink(path() / "elsewhere.json", record());
  const std::string advice =
      ". Stop the identified process or remove ~/.tavo/serve.json after confirming it is stale, then retry.";
  EXPECT_EQ(
      start().error(),
      "Tavo Desktop could not safely recover the previous engine: serve discovery must be a regular file" + advice);
  fs::remove(record());
  fs::create_directory(record());
  EXPECT_EQ(
      start().error(),
      "Tavo Desktop could not safely recover the previous engine: serve discovery must be a regular file" + advice);
  EXPECT_TRUE(runs().empty());
}

TEST_F(LegacyServe, AWiderDataDirectoryIsTightenedAndOneOthersCanWriteRefused) {
  test::make_dir(data());
  ::chmod(data().c_str(), 0775);
  // Write permission for the group (0775) is refused outright, since others may already have
  // changed what is inside. 0755 only lets them read, so the start below tightens it to 0700 and
  // goes on.
  EXPECT_EQ(start().error(), "Tavo data directory must be owned by this user and not writable by other users");
  EXPECT_TRUE(runs().empty());

  ::chmod(data().c_str(), 0755);
  ASSERT_GT(start_and_wait(), 0u);
  EXPECT_EQ(test::mode_of(data()), 0700u);
}

TEST_F(LegacyServe, NoEngineAnywhereIsNamedInTheFailure) {
  env_.set("PATH", "/nonexistent");
  EXPECT_EQ(start().error(), "`tavo` not found \u2014 no bundled sidecar, " + (data() / "bin").string() +
                                 " or absolute PATH entry contains it");
  // The failed search leaves no data directory behind.
  EXPECT_FALSE(fs::exists(data()));
}

TEST_F(LegacyServe, ReadsAreEmptyRatherThanFailures) {
  EXPECT_EQ(read_discovery(), std::nullopt);
  EXPECT_EQ(read_serve_log(), "");
  const uint32_t pid = start_and_wait();
  ASSERT_GT(pid, 0u);
  ::chmod(data().c_str(), 0755);
  // Reads do not tighten the directory as a start does: at 0755 they answer as if nothing were
  // there, although the engine is running.
  EXPECT_EQ(read_discovery(), std::nullopt);
  EXPECT_EQ(read_serve_log(), "");
  ::chmod(data().c_str(), 0700);
  // The mode was put back to 0700 first, so the empty answers below come from the missing home
  // alone.
  env_.set("HOME", std::nullopt);
  env_.set("USERPROFILE", std::nullopt);
  EXPECT_EQ(read_discovery(), std::nullopt);
  EXPECT_EQ(read_serve_log(), "");
}

TEST_F(LegacyServe, CommandsAnswerFromThePoolWhileTheCallerWaits) {
  // The command starts the `tavo` it finds for the running executable: PATH.
  // It prefers 8790, which other tests' engines may take between its probe
  // and its engine's bind: held here, the probe always falls back.
  const HeldPort preferred(preferred_serve_port);
  auto runtime = make_thread_pool_runtime();
  // Blocks the calling thread until the command has answered, so a command that needed this thread
  // to finish would hang here. The wait also keeps `answer` alive for the callback, which holds it
  // by reference.
  auto call = [&](const std::string& name, const Json& args) {
    std::promise<CommandOutcome> answer;
    auto future = answer.get_future();
    EXPECT_TRUE(
        shell::dispatch_command(CommandCall{name, args, CommandContext{nullptr, nullptr, runtime.get()},
                                            [&](CommandOutcome outcome) { answer.set_value(std::move(outcome)); }}));
    return future.get();
  };
  const auto pid = call("start_serve", Json::object());
  ASSERT_TRUE(pid) << pid.error();
  ASSERT_TRUE(pid->is_number_unsigned());
  // The command does not go through start(), so the pid is noted by hand for TearDown.
  started_.push_back(pid->get<pid_t>());
  ASSERT_TRUE(wait_until([&] { return recorded_pid() == pid->get<uint32_t>(); }, 10000));
  EXPECT_EQ(call("read_discovery", Json::object()).value(), Json(read_discovery().value()));
  EXPECT_TRUE(call("read_serve_log", Json::object())->is_string());
  EXPECT_EQ(call("terminate_legacy_serve", {{"expectedPid", pid->get<uint32_t>() + 1}}).error(),
            "the running Tavo engine changed; reconnect before restarting it");
  EXPECT_EQ(call("terminate_legacy_serve", {{"expectedPid", *pid}}).value(), Json(nullptr));
  // With no record left the command answers null and not an error.
  EXPECT_EQ(call("read_discovery", Json::object()).value(), Json(nullptr));
}

}  // namespace
}  // namespace tavo::engine
