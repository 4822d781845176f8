// Validation of a Workspace root, its identity file and its discovery
// record, with a live process named `tavo` standing in for the engine.
#include "engine/workspace_root.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "engine/engine_process.hpp"
#include "engine_fixtures.hpp"
#include "support/temp_dir.hpp"

namespace tavo::engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Fixture with two temporary directories, one for the root under test and one for the engine's
// program. connection_at() names the `tavo` in bin_ as the expected engine, the same program the
// live child runs, so a record carrying engine_pid() passes the liveness check and a test can
// break one other thing.
class WorkspaceRootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = std::make_unique<test::ChildProcess>(test::tavo_named_sleep(bin_.path()), std::vector<std::string>{"60"});
    // engine_pid() casts to unsigned, so a failed start with a negative pid would turn into a huge
    // id in the record; the test stops here instead.
    ASSERT_GT(engine_->pid(), 0);
  }
  fs::path root() const { return dir_.path() / "root"; }
  uint32_t engine_pid() const { return static_cast<uint32_t>(engine_->pid()); }
  Result<WorkspaceDevConnection> connection_at(const fs::path& root) const {
    return workspace_connection_at(root, bin_.path() / "tavo");
  }

 private:
  test::TempDir dir_;
  test::TempDir bin_;
  // Declared after bin_, so it is destroyed first: the child goes before the directory that holds
  // its program.
  std::unique_ptr<test::ChildProcess> engine_;
};

TEST_F(WorkspaceRootTest, AnswersTheRecordsConnection) {
  test::make_workspace_root(root());
  test::write_record(root(), test::record_json(engine_pid(), 41234).dump());
  auto connection = connection_at(root());
  ASSERT_TRUE(connection.ok()) << connection.error();
  EXPECT_EQ(connection->port, 41234);
  EXPECT_EQ(connection->token, test::valid_token);
  // The record's instance, not the identity file's.
  EXPECT_EQ(connection->instance_id, test::instance_b);
  EXPECT_EQ(connection->root, root().string());
  // Comparing the dumped text pins the order of the keys and the absence of further ones, which
  // comparing single fields would not.
  EXPECT_EQ(to_json(*connection).dump(), R"({"port":41234,"token":")" + test::valid_token + R"(","instanceId":")" +
                                             test::instance_b + R"(","root":")" + root().string() +
                                             R"(","syntheticOnly":false,"executionMode":"workspace"})");
}

TEST_F(WorkspaceRootTest, RootThatIsNotUtf8IsAnsweredWithReplacementCharacters) {
  // The bytes FF and FE never occur in UTF-8. The hex escape ends at `x` because that is no hex
  // digit; a letter from a to f there would be read into the escape.
  const fs::path odd = root().string() + "-\xFF\xFEx";
  test::make_workspace_root(odd);
  test::write_record(odd, test::record_json(engine_pid()).dump());
  auto connection = connection_at(odd);
  ASSERT_TRUE(connection.ok()) << connection.error();
  // Each bad byte gets a replacement character of its own: two bytes in, two times EF BF BD out,
  // with the plain `x` kept.
  EXPECT_EQ(connection->root, root().string() + "-\xEF\xBF\xBD\xEF\xBF\xBDx");
}

// One layout and the answer it must get. The name becomes part of the test's name, so it has to be
// unique and made of letters and digits.
struct RootCase {
  std::string name;
  // Changes a valid layout with a live engine; answers nothing.
  std::function<void(const fs::path& root, json& identity, json& record)> change;
  std::string message;  // empty: accepted
};

// A row starts from a layout that would be accepted, so the message tells which check refused the
// change. Rows that break two things at once pin the order of the checks.
std::vector<RootCase> root_cases() {
  const std::string not_formal = "Not a formal Workspace root";
  const std::string port = "Invalid Workspace port";
  const std::string auth = "Invalid Workspace authentication";
  const std::string protocol = "Unsupported Workspace protocol; no legacy fallback";
  return {
      {"IdentityDiffersFromRecord", [](const fs::path&, json& i, json&) { i["instanceId"] = test::instance_a; }, ""},
      {"OpenEngineDataDirectory",
       [](const fs::path& r, json& i, json&) {
         ::chmod((r / "home" / ".tavo").c_str(), 0755);
         // A JSON string would be refused as not formal if it were read. The expected message is
         // about the directory's mode, so that check has to come before the identity is read.
         i = "not read";
       },
       "Workspace Dev directories must be owned by this user with mode 0700"},
      {"OpenRoot", [](const fs::path& r, json&, json&) { ::chmod(r.c_str(), 0750); },
       "Workspace Dev directories must be owned by this user with mode 0700"},
      {"MissingRuntimeDirectory", [](const fs::path& r, json&, json&) { fs::remove_all(test::runtime_dir(r)); },
       "Workspace Dev directory unavailable"},
      {"IdentityWithFourthKey", [](const fs::path&, json& i, json&) { i["extra"] = 1; }, not_formal},
      {"IdentityVersionWithFraction", [](const fs::path&, json& i, json&) { i["schemaVersion"] = 1.0; }, not_formal},
      {"IdentityKindInOtherCase", [](const fs::path&, json& i, json&) { i["kind"] = "Tavo-Workspace"; }, not_formal},
      {"IdentityShortInstance", [](const fs::path&, json& i, json&) { i["instanceId"] = std::string(35, 'a'); },
       not_formal},
      {"IdentityNotAnObject",
       [](const fs::path&, json& i, json&) {
         // Three elements, as many as a valid identity has keys, so a check that only counted them
         // would let the array through.
         i = json::array({1, "tavo-workspace", "x"});
       },
       not_formal},
      {"IdentityNotJson", [](const fs::path&, json& i, json&) { i = nullptr; }, "Invalid Workspace root identity"},
      {"RecordPortZero", [](const fs::path&, json&, json& r) { r["port"] = 0; }, port},
      {"RecordPortPastRange", [](const fs::path&, json&, json& r) { r["port"] = 65536; }, port},
      {"RecordPortWithFraction", [](const fs::path&, json&, json& r) { r["port"] = 8790.0; }, port},
      {"RecordPortAsString", [](const fs::path&, json&, json& r) { r["port"] = "8790"; }, port},
      {"RecordTokenUpperCase", [](const fs::path&, json&, json& r) { r["token"] = std::string(64, 'A'); }, auth},
      {"RecordTokenShort", [](const fs::path&, json&, json& r) { r["token"] = std::string(63, 'a'); }, auth},
      {"RecordTokenNotHex", [](const fs::path&, json&, json& r) { r["token"] = std::string(63, 'a') + "g"; }, auth},
      {"RecordShortInstance", [](const fs::path&, json&, json& r) { r["instanceId"] = std::string(35, 'a'); },
       "Invalid Workspace instance"},
      {"RecordOtherCapability", [](const fs::path&, json&, json& r) { r["capability"] = "workspace.v2"; }, protocol},
      {"RecordWithoutExecutionMode", [](const fs::path&, json&, json& r) { r.erase("executionMode"); }, protocol},
      {"RecordVersionOne", [](const fs::path&, json&, json& r) { r["schemaVersion"] = 1; }, protocol},
      {"RecordWithEighthKey", [](const fs::path&, json&, json& r) { r["extra"] = true; }, protocol},
      {"EighthKeyAndBadTokenNamesTheToken",
       [](const fs::path&, json&, json& r) {
         // The extra key alone answers the protocol message, as the row above shows. With a bad
         // token beside it the authentication message wins, so the token is checked before the set
         // of keys.
         r["extra"] = true;
         r["token"] = "x";
       },
       auth},
      {"RecordUnsafeMode", [](const fs::path& r, json&, json&) { ::chmod(test::record_path(r).c_str(), 0644); },
       "serve discovery must be an owner-only, single-link file"},
      {"RecordDeadEngine", [](const fs::path&, json&, json& r) { r["pid"] = test::dead_pid(); },
       "Workspace engine is not running"},
  };
}

// Inherits the fixture, so each row runs with fresh directories and a live engine of its own.
class WorkspaceRootCaseTest : public WorkspaceRootTest, public ::testing::WithParamInterface<RootCase> {};

TEST_P(WorkspaceRootCaseTest, ValidatesRootIdentityAndRecord) {
  const auto& c = GetParam();
  test::make_workspace_root(root());
  json identity = test::identity_json();
  json record = test::record_json(engine_pid());
  // The record file has to exist before the change runs, since RecordUnsafeMode sets the mode on
  // the file itself. Its real text is written after the change, once `record` is final.
  test::write_record(root(), "");
  c.change(root(), identity, record);
  const fs::path identity_path = root() / ".tavo" / "workspace-root-v1.json";
  if (fs::exists(identity_path)) {
    // The mode is read first and handed back to the write, so rewriting the content does not undo
    // a mode the change has set.
    const mode_t identity_mode = test::mode_of(identity_path);
    // A json value cannot hold text that is not JSON, so a null identity is the signal to write
    // broken text instead.
    test::write_file(identity_path, identity.is_null() ? "{not json" : identity.dump(), identity_mode);
  }
  // A change may have removed the record along with its directory, and it must then stay gone.
  // Otherwise the write keeps the mode found, so the 0644 of RecordUnsafeMode reaches the check.
  if (fs::exists(test::record_path(root()))) {
    test::write_record(root(), record.dump(), test::mode_of(test::record_path(root())));
  }
  auto connection = connection_at(root());
  if (c.message.empty()) {
    EXPECT_TRUE(connection.ok()) << connection.error();
  } else {
    ASSERT_FALSE(connection.ok());
    EXPECT_EQ(connection.error(), c.message);
  }
}

// Rows are listed under their own names, for example
// Layouts/WorkspaceRootCaseTest.ValidatesRootIdentityAndRecord/RecordPortZero.
INSTANTIATE_TEST_SUITE_P(Layouts, WorkspaceRootCaseTest, ::testing::ValuesIn(root_cases()),
                         [](const auto& info) { return info.param.name; });

TEST_F(WorkspaceRootTest, RepeatedIdentityKeysKeepTheLastValue) {
  // Written by hand because a json object holds a key once. The first `kind` would be refused, so
  // acceptance shows that the last one counts.
  test::make_workspace_root(
      root(), R"({"schemaVersion":1,"kind":"other","kind":"tavo-workspace","instanceId":")" + test::instance_a + "\"}");
  test::write_record(root(), test::record_json(engine_pid()).dump());
  EXPECT_TRUE(connection_at(root()).ok());
}

TEST_F(WorkspaceRootTest, RepeatedPidIsRefusedByTheRecordReading) {
  test::make_workspace_root(root());
  std::string text = test::record_json(engine_pid()).dump();
  // Position 1 is just after the opening brace, so pid 123 gives `{"pid":123,` followed by the
  // original fields. Both values are equal: the repetition itself is refused, unlike in the
  // identity file.
  text.insert(1, "\"pid\":" + std::to_string(engine_pid()) + ",");
  test::write_record(root(), text);
  auto connection = connection_at(root());
  ASSERT_FALSE(connection.ok());
  EXPECT_EQ(connection.error(), "parse serve discovery: duplicate field `pid`");
}

TEST_F(WorkspaceRootTest, LiveProcessThatIsNotAnEngineIsNotRunning) {
  // The pid is alive, but its program is not the expected `tavo`; the answer is the same as for a
  // dead process.
  test::ChildProcess sleeper("/bin/sleep", {"60"});
  test::make_workspace_root(root());
  test::write_record(root(), test::record_json(static_cast<uint32_t>(sleeper.pid())).dump());
  auto connection = connection_at(root());
  ASSERT_FALSE(connection.ok());
  EXPECT_EQ(connection.error(), "Workspace engine is not running");
}

TEST(EngineProcessTest, TellsEnginesFromOtherProcesses) {
  test::TempDir bin;
  const fs::path engine = test::tavo_named_sleep(bin.path());
  test::ChildProcess running(engine, {"60"});
  test::ChildProcess other("/bin/sleep", {"60"});
  EXPECT_TRUE(recorded_engine_is_running(static_cast<uint32_t>(running.pid()), engine));
  EXPECT_TRUE(process_is_alive(static_cast<uint32_t>(other.pid())));
  EXPECT_FALSE(recorded_engine_is_running(static_cast<uint32_t>(other.pid()), engine));
  // Replaced on disk while running: the link names "tavo (deleted)".
  fs::remove(engine);
  // Puts a program back under the same path, as an update would. The process started from the
  // removed file must still count as the engine.
  test::tavo_named_sleep(bin.path());
  EXPECT_TRUE(recorded_engine_is_running(static_cast<uint32_t>(running.pid()), engine));
  running.stop();
  EXPECT_FALSE(process_is_alive(static_cast<uint32_t>(running.pid())));
  EXPECT_FALSE(recorded_engine_is_running(static_cast<uint32_t>(running.pid()), engine));
}

TEST(EngineProcessTest, TheEngineIsTheFileBesideTheDesktopNotAnyProgramCalledTavo) {
  test::TempDir bin;
  test::TempDir elsewhere;
  // tavo -> tavo-1.2.0, as an install keeps versioned engines.
  const fs::path versioned = bin.path() / "tavo-1.2.0";
  fs::copy_file("/bin/sleep", versioned);
  fs::permissions(versioned, fs::perms::owner_all);
  const fs::path engine = bin.path() / "tavo";
  // The link target is relative, so it is resolved from the link's own directory.
  fs::create_symlink("tavo-1.2.0", engine);
  // Starting through the link runs tavo-1.2.0, and that is the file the system reports for the
  // process. The expected path has to be resolved too before the two can match.
  test::ChildProcess through_link(engine, {"60"});
  test::ChildProcess stranger(test::tavo_named_sleep(elsewhere.path()), {"60"});
  EXPECT_TRUE(recorded_engine_is_running(static_cast<uint32_t>(through_link.pid()), engine));
  // Same file name in another directory: the name alone does not make it the engine.
  EXPECT_FALSE(recorded_engine_is_running(static_cast<uint32_t>(stranger.pid()), engine));
  // With no file at the expected path even a live engine is not recognised.
  EXPECT_FALSE(recorded_engine_is_running(static_cast<uint32_t>(through_link.pid()), bin.path() / "missing"));
}

// As a signed pid_t, 4294967295 becomes -1 and 2147483648 becomes the lowest negative number.
// kill() takes 0 as the caller's own group, -1 as all processes it may signal and other negatives
// as a group, so such an id could seem alive without naming a process.
TEST(EngineProcessTest, IdsThatWouldNameProcessGroupsAreNeverAlive) {
  EXPECT_FALSE(process_is_alive(0));
  EXPECT_FALSE(process_is_alive(4294967295u));
  EXPECT_FALSE(process_is_alive(2147483648u));
  EXPECT_TRUE(process_is_alive(static_cast<uint32_t>(::getpid())));
}

}  // namespace
}  // namespace tavo::engine
