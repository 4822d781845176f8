// The fake engine's older generation, `tavo serve --port <port>`: its
// record in ~/.tavo, its listener, and the scripted ways it stops.
#include <signal.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "engine/fake_legacy_engine.hpp"
#include "support/background_child.hpp"
#include "support/read_files.hpp"

namespace tavo::engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test::BackgroundChild;
using test::read_json;
using test::wait_until;

TEST_F(FakeLegacyEngine, WritesAPrivateRecordAndRemovesItOnSigterm) {
  auto child = serve_legacy();
  // SIGTERM must not be sent before the record is on disk, or the removal check below would have
  // nothing to prove.
  const json record = wait_for_record_of(child->pid());
  ASSERT_TRUE(record.is_object()) << test::read_text(record_file());
  EXPECT_EQ(test::mode_of(home() / ".tavo"), 0700u);
  EXPECT_EQ(test::mode_of(record_file()), 0600u);
  // The exact size makes an added key fail here, even when host, token and port are all right.
  EXPECT_EQ(record.size(), 4u) << record;
  EXPECT_EQ(record["host"], "127.0.0.1");
  EXPECT_TRUE(std::regex_match(record["token"].get<std::string>(), std::regex("[0-9a-f]{64}"))) << record;
  ASSERT_TRUE(record["port"].is_number_unsigned());
  EXPECT_GT(record["port"].get<int>(), 0);

  child->signal(SIGTERM);
  EXPECT_EQ(child->wait_exit(5000), 0);
  EXPECT_FALSE(fs::exists(record_file()));
}

TEST_F(FakeLegacyEngine, ScriptedWaysToStop) {
  struct Case {
    json scenario;
    std::optional<int> status_after_sigterm;  // none: still running
    bool record_stays;
    bool record_rewritten;
  };
  const Case cases[] = {
      {{{"ignoreSigterm", true}}, std::nullopt, true, false},
      {{{"rewriteRecordOnStop", true}}, 0, true, true},
  };
  for (const auto& c : cases) {
    write_scenario(c.scenario);
    auto child = serve_legacy();
    ASSERT_TRUE(wait_for_record_of(child->pid()).is_object()) << c.scenario;
    const std::string written = test::read_text(record_file());
    child->signal(SIGTERM);
    // A child expected to exit gets up to 5000 ms and returns early; one expected to survive uses
    // up the whole wait, so it gets only 300 ms and must yield no status.
    EXPECT_EQ(child->wait_exit(c.status_after_sigterm ? 5000 : 300), c.status_after_sigterm) << c.scenario;
    EXPECT_EQ(fs::exists(record_file()), c.record_stays) << c.scenario;
    EXPECT_EQ(test::read_text(record_file()) != written, c.record_rewritten) << c.scenario;
    // Both cases leave a record behind. It goes before the next round, whose wait must be met by
    // the new child's own record.
    fs::remove(record_file());
  }
}

TEST_F(FakeLegacyEngine, CanWithholdItsRecordOrDieLeavingIt) {
  write_scenario({{"writeRecord", false}});
  auto silent = serve_legacy();
  // With the record withheld, the .tavo directory is the sign that startup got as far as the disk;
  // only then do the 300 ms of staying alive mean anything.
  ASSERT_TRUE(wait_until([&] { return fs::exists(home() / ".tavo"); }, 10000));
  EXPECT_FALSE(silent->wait_exit(300).has_value());
  EXPECT_FALSE(fs::exists(record_file()));

  write_scenario({{"exitAfterMs", 200}});
  auto crashing = serve_legacy();
  EXPECT_EQ(crashing->wait_exit(10000), 3);
  // Status 3 is the scripted crash, 200 ms in. Unlike the SIGTERM exit, it skips the cleanup, so
  // the record still names a dead process.
  EXPECT_EQ(recorded_pid(), crashing->pid());
}

}  // namespace
}  // namespace tavo::engine
