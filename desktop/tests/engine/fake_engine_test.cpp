// The fake engine is the equipment every engine test stands on: these tests
// pin down what it promises.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "support/background_child.hpp"
#include "support/child_run.hpp"
#include "support/fake_engine_dir.hpp"
#include "support/read_files.hpp"

namespace tavo::engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test::BackgroundChild;
using test::mode_of;
using test::read_json;
using test::read_text;
using test::wait_until;

// The whole reply to a GET on the loopback port, or "" when nothing answers.
std::string http_get(int port, const std::string& path) {
  // Close-on-exec keeps this descriptor out of child processes the tests launch.
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return "";
  // Limits each recv to five seconds, so a server that accepts but stays silent cannot hang the
  // test.
  timeval timeout{5, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string reply;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    // Asking the server to close the connection is what ends the read loop below, which does not
    // look at any content length.
    const std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise SIGPIPE
    // could kill the test process.
    if (send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
      char buffer[4096];
      // recv returns 0 at the end of the stream and -1 on error or timeout. Either ends the loop,
      // and whatever arrived before is still returned.
      ssize_t n;
      while ((n = recv(fd, buffer, sizeof buffer, 0)) > 0) reply.append(buffer, static_cast<size_t>(n));
    }
  }
  close(fd);
  return reply;
}

// Gives each test a prepared engine directory and a serve() that also checks the child started.
// Tests shape the engine through write_scenario() before launching it, then judge it by its files,
// its log and its exit status.
class FakeEngine : public ::testing::Test, protected test::FakeEngineDir {
 protected:
  void SetUp() override { ASSERT_TRUE(prepare()) << test::built_fake_engine(); }

  std::vector<json> log_lines() const { return log("fake-engine-log.jsonl"); }

  // Hides the base version and adds the start check. The caller owns the returned child and must
  // keep it for as long as it needs the engine.
  std::unique_ptr<BackgroundChild> serve(const std::vector<std::string>& env = {"HOME=/nonexistent"}) const {
    auto child = FakeEngineDir::serve(env);
    EXPECT_TRUE(child->started());
    return child;
  }
};

// Version 4 shows in the third group starting with 4 and the fourth with 8, 9, a or b. Uppercase
// digits do not match.
const std::regex kUuidV4("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
const std::regex kToken("[0-9a-f]{64}");

TEST_F(FakeEngine, ServesAPrivateRootUntilSigterm) {
  // The second value holds a space and an equals sign, so the log must split a variable at its
  // first "=" only and keep the rest whole.
  auto child = serve({"HOME=/nonexistent", "FAKE_ENGINE_MARK=a b=c"});
  const json record = wait_for_record();
  ASSERT_TRUE(record.is_object()) << read_text(record_file());

  for (const auto& dir : {root(), root() / ".tavo", root() / "home", root() / "home" / ".tavo", runtime_dir()}) {
    EXPECT_EQ(mode_of(dir), 0700u) << dir;
  }
  EXPECT_EQ(mode_of(identity_file()), 0600u);
  EXPECT_EQ(mode_of(record_file()), 0600u);
  // The staging file has been renamed away.
  EXPECT_EQ(std::distance(fs::directory_iterator(runtime_dir()), fs::directory_iterator()), 1);

  const json identity = read_json(identity_file());
  ASSERT_TRUE(identity.is_object()) << read_text(identity_file());
  EXPECT_EQ(identity.size(), 3u);
  EXPECT_EQ(identity["schemaVersion"], 1);
  EXPECT_EQ(identity["kind"], "tavo-workspace");
  ASSERT_TRUE(identity["instanceId"].is_string());
  EXPECT_TRUE(std::regex_match(identity["instanceId"].get<std::string>(), kUuidV4)) << identity["instanceId"];

  // The exact count makes an added field fail here, even though the checks below look up fields by
  // name.
  EXPECT_EQ(record.size(), 7u) << record;
  EXPECT_EQ(record["schemaVersion"], 2);
  EXPECT_EQ(record["capability"], "workspace.v1");
  EXPECT_EQ(record["executionMode"], "workspace");
  ASSERT_TRUE(record["token"].is_string());
  EXPECT_TRUE(std::regex_match(record["token"].get<std::string>(), kToken)) << record["token"];
  EXPECT_EQ(record["instanceId"], identity["instanceId"]);
  EXPECT_EQ(record["pid"], child->pid());
  ASSERT_TRUE(record["port"].is_number_unsigned());
  const int port = record["port"].get<int>();
  ASSERT_GT(port, 0);

  const std::string reply = http_get(port, "/health");
  // rfind with position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(reply.rfind("HTTP/1.1 200", 0), 0u) << reply;
  EXPECT_TRUE(reply.ends_with("\r\n\r\nok")) << reply;
  EXPECT_EQ(http_get(port, "/elsewhere").rfind("HTTP/1.1 404", 0), 0u);

  // One line per launch: the two HTTP requests above added none.
  const auto lines = log_lines();
  ASSERT_EQ(lines.size(), 1u);
  const json& line = lines[0];
  EXPECT_EQ(line["argv"], json(serve_argv()));
  EXPECT_EQ(line["env"], json({{"HOME", "/nonexistent"}, {"FAKE_ENGINE_MARK", "a b=c"}}));
  EXPECT_EQ(line["pid"], child->pid());
  EXPECT_EQ(line["ppid"], getpid());
  // The child leads its own process group, yet the next line shows it stays in the test's session.
  EXPECT_EQ(line["pgid"], child->pid());
  EXPECT_EQ(line["sid"], getsid(0));
  EXPECT_EQ(line["stdin"], "/dev/null");
  EXPECT_EQ(line["stdout"], "/dev/null");
  EXPECT_EQ(line["cwd"], fs::current_path().string());

  child->signal(SIGTERM);
  EXPECT_EQ(child->wait_exit(5000), 0);
}

TEST_F(FakeEngine, RestartKeepsTheIdentityAndDrawsAFreshToken) {
  std::vector<json> records;
  for (int run = 0; run < 2; ++run) {
    auto child = serve();
    // The second run may find the first run's record still in place, so the wait is for this
    // child's pid and not just for a file.
    wait_until(
        [&] {
          const json record = read_json(record_file());
          return record.is_object() && record.value("pid", json()) == child->pid();
        },
        10000);
    records.push_back(read_json(record_file()));
    child->signal(SIGINT);
    ASSERT_EQ(child->wait_exit(5000), 0);
  }
  // The identity is kept in the root across launches, while the token belongs to one run.
  EXPECT_EQ(records[0]["instanceId"], records[1]["instanceId"]);
  EXPECT_EQ(records[1]["instanceId"], read_json(identity_file())["instanceId"]);
  EXPECT_NE(records[0]["token"], records[1]["token"]);
}

TEST_F(FakeEngine, OneShotInvocations) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;
  };
  // Status 2 answers a command line the engine cannot accept, such as port 70000, which is above
  // 65535. Status 1 answers a well-formed command whose root does not exist.
  const std::vector<Case> cases = {
      {{"--version"}, 0, "1.2.0\n"},
      {{"serve"}, 2, ""},
      {{"serve", "--port", "http"}, 2, ""},
      {{"serve", "--port", "70000"}, 2, ""},
      {{"workspace", "serve", "--port", "0"}, 2, ""},
      {{"workspace", "serve", "--root", root().string(), "--port", "http"}, 2, ""},
      {{"workspace", "serve", "--root", (root() / "missing").string(), "--port", "0"}, 1, ""},
      {{"unknown"}, 2, ""},
  };
  for (const auto& c : cases) {
    // run_child takes the program path separately, so argv needs its own leading name.
    std::vector<std::string> argv = {"tavo"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const auto result = test::run_child(engine().string(), argv, {});
    EXPECT_EQ(result.status, c.status) << json(c.args) << result.err;
    EXPECT_EQ(result.out, c.out) << json(c.args);
  }
  // Rejected invocations are logged too, one line each, but none of them creates state under the
  // root.
  EXPECT_EQ(log_lines().size(), cases.size());
  EXPECT_FALSE(fs::exists(root() / ".tavo"));
}

TEST_F(FakeEngine, ExitImmediatelyComesBeforeAnythingButTheLog) {
  write_scenario({{"exitImmediately", 7}});
  // Both a serving and a one-shot command line are tried, since the exit must come before the
  // arguments matter: --version prints nothing here.
  for (const auto& args : {serve_argv(), std::vector<std::string>{"tavo", "--version"}}) {
    const auto result = test::run_child(engine().string(), args, {});
    EXPECT_EQ(result.status, 7) << result.err;
    EXPECT_EQ(result.out, "");
  }
  EXPECT_TRUE(fs::is_empty(root()));
  EXPECT_EQ(log_lines().size(), 2u);
}

TEST_F(FakeEngine, WithoutARecordItStillServes) {
  write_scenario({{"writeRecord", false}});
  auto child = serve();
  // With no record to wait for, the identity file is the sign that startup got this far.
  ASSERT_TRUE(wait_until([&] { return fs::exists(identity_file()); }, 10000));
  // No exit status after 300 ms means the engine is still running.
  EXPECT_FALSE(child->wait_exit(300).has_value());
  EXPECT_FALSE(fs::exists(record_file()));
  // is_empty throws for a missing path, so this also requires the runtime directory to have been
  // created.
  EXPECT_TRUE(fs::is_empty(runtime_dir()));
  child->signal(SIGTERM);
  EXPECT_EQ(child->wait_exit(5000), 0);
}

TEST_F(FakeEngine, ScenarioShapesTheRecord) {
  // recordExtra is merged over the normal fields: "capability" replaces an existing one and
  // "extra" adds one, so the seven usual fields become eight.
  write_scenario({{"recordPid", 1},
                  {"recordToken", "ABC"},
                  {"recordPort", 1.5},
                  {"recordExtra", {{"capability", "other"}, {"extra", true}}},
                  {"recordMode", 0644}});
  auto child = serve();
  const json record = wait_for_record();
  ASSERT_TRUE(record.is_object());
  EXPECT_EQ(record["pid"], 1);
  EXPECT_EQ(record["token"], "ABC");
  EXPECT_TRUE(record["port"].is_number_float());
  // Searches the raw text, because the parsed value alone would not show how the number was
  // written.
  EXPECT_NE(read_text(record_file()).find("\"port\":1.5"), std::string::npos);
  EXPECT_EQ(record["capability"], "other");
  EXPECT_EQ(record["extra"], true);
  EXPECT_EQ(record.size(), 8u);
  EXPECT_EQ(mode_of(record_file()), 0644u);
}

TEST_F(FakeEngine, ExitAfterWaitsForADelayedRecord) {
  // The exit time is shorter than the record delay on purpose: at 50 ms the record is not yet
  // written, so the engine has to outlast its own limit until the 300 ms have passed.
  write_scenario({{"recordDelayMs", 300}, {"exitAfterMs", 50}});
  const auto start = std::chrono::steady_clock::now();
  auto child = serve();
  ASSERT_TRUE(wait_until([&] { return fs::exists(record_file()); }, 10000));
  // Only a lower bound is checked, with the clock started before launch, so a slow machine cannot
  // fail it.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
  EXPECT_EQ(child->wait_exit(5000), 3);
  EXPECT_EQ(read_json(record_file())["pid"], child->pid());
}

TEST_F(FakeEngine, IgnoringSigtermLeavesOnlySigkill) {
  write_scenario({{"ignoreSigterm", true}});
  auto child = serve();
  // Waiting for the record makes sure the engine is up before the signal is sent.
  ASSERT_TRUE(wait_for_record().is_object());
  child->signal(SIGTERM);
  EXPECT_FALSE(child->wait_exit(300).has_value());
  child->signal(SIGKILL);
  // Death by signal is reported as 128 plus the signal number, so SIGKILL, 9, gives 137.
  EXPECT_EQ(child->wait_exit(5000), 128 + SIGKILL);
}

}  // namespace
}  // namespace tavo::engine
