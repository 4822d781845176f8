/*
 * Runs the desktop_check_update command through the real command table against local update
 * servers and checks its answers, its error texts and what it leaves in the resource table. The
 * servers and keys are built once for the suite, while each test gets its own FakeApp and resource
 * table. A test publishes a manifest, then calls check(), which passes the endpoints in an
 * environment variable and runs the handler directly on the test's thread. Without TAVO_TEST_BUILD
 * every test is skipped.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "commands/app_state.hpp"
#include "shell/command_table.hpp"
#include "support/fake_app.hpp"
#include "support/scoped_env.hpp"
#include "update/updater.hpp"
#include "update_test_support.hpp"

namespace tavo::update {
namespace {

using test::ScopedEnv;

class UpdateCheckCommand : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
#ifdef TAVO_TEST_BUILD
    env_ = new test::UpdateServerEnvironment();
#endif
  }
  // Outside test builds env_ is still null here, and deleting null does nothing.
  static void TearDownTestSuite() { delete env_; }

  void SetUp() override {
#ifndef TAVO_TEST_BUILD
    // Skipping in SetUp() keeps the test body from running, which would otherwise dereference the
    // null env_.
    GTEST_SKIP() << "the endpoint seam exists only in test builds";
#else
    app_.app_config.version = "1.2.1";
    // The configured endpoint list stays empty because check() supplies the endpoints; the key
    // must match the one the test environment holds.
    app_.app_config.plugins = {{"updater", {{"endpoints", nlohmann::json::array()}, {"pubkey", env_->key.pubkey()}}}};
    ca_.emplace("TAVO_TEST_UPDATE_CA_FILE", env_->certificates.ca_file().string());
#endif
  }

  CommandOutcome check(const std::vector<std::string>& endpoints) {
    // The variable holds a JSON array of the endpoints and lasts until this function returns, so
    // the handler has to finish its reading of it before then.
    ScopedEnv seam("TAVO_TEST_UPDATE_ENDPOINTS", nlohmann::json(endpoints).dump());
    const auto table = shell::command_table();
    auto entry =
        std::find_if(table.begin(), table.end(), [](const auto& s) { return s.name == "desktop_check_update"; });
    EXPECT_NE(entry, table.end());
    EXPECT_EQ(entry->runs_on, RunsOn::Task);
    // The same resources_ goes into each check of a test, so updates held by an earlier check
    // remain and a later one needs another rid.
    CommandContext ctx{&app_, nullptr, nullptr, resources_};
    return entry->handler(ctx, Json());
  }

  static test::UpdateServerEnvironment* env_;
  FakeApp app_;
  std::shared_ptr<ResourceTable> resources_ = std::make_shared<ResourceTable>();
  // Optional because the path is only known in SetUp(). GoogleTest makes a new fixture object for
  // each test, so the variable is restored after each one.
  std::optional<ScopedEnv> ca_;
};

test::UpdateServerEnvironment* UpdateCheckCommand::env_ = nullptr;

TEST_F(UpdateCheckCommand, AnswersTheUpdateAndHoldsItUnderANewRid) {
  env_->publish_manifest("command.json", "1.3.0", env_->good.url("/Tavo.AppImage"), "c2ln",
                         R"("notes":"Faster start","pub_date":"2024-05-01T09:04:07Z",)");
  auto first = check({env_->good.url("/command.json")});
  ASSERT_TRUE(first.ok()) << first.error();
  const Json& answer = first.value();
  std::vector<std::string> keys;
  for (const auto& [key, value] : answer.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"body", "currentVersion", "date", "rawJson", "rid", "version"}));
  EXPECT_EQ(answer["body"], "Faster start");
  EXPECT_EQ(answer["currentVersion"], "1.2.1");
  // The hour loses its leading zero and a missing fraction shows as ".0", unlike the published
  // "09:04:07Z".
  EXPECT_EQ(answer["date"], "2024-05-01 9:04:07.0 +00:00:00");
  EXPECT_EQ(answer["rawJson"].dump(), test::read_file(env_->served / "command.json"));
  EXPECT_EQ(answer["version"], "1.3.0");

  // The answer carries only the rid; the download URL stays in the held PendingUpdate.
  auto held = resources_->get<update::PendingUpdate>(answer["rid"].get<uint32_t>());
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->url, env_->good.url("/Tavo.AppImage"));

  // Checking the same manifest again must not reuse the first rid.
  auto second = check({env_->good.url("/command.json")});
  ASSERT_TRUE(second.ok()) << second.error();
  EXPECT_NE(second.value()["rid"], answer["rid"]);
}

TEST_F(UpdateCheckCommand, MissingNotesAndDateAnswerNullAndNoUpdateAnswersNull) {
  env_->publish_manifest("bare.json", "1.2.2", env_->good.url("/Tavo.AppImage"), "c2ln");
  auto bare = check({env_->good.url("/bare.json")});
  ASSERT_TRUE(bare.ok()) << bare.error();
  EXPECT_TRUE(bare.value()["body"].is_null());
  EXPECT_TRUE(bare.value()["date"].is_null());

  // The offered version equals the running 1.2.1, which is a success with a null answer and not an
  // error.
  env_->publish_manifest("same.json", "1.2.1", env_->good.url("/Tavo.AppImage"), "c2ln");
  auto same = check({env_->good.url("/same.json")});
  ASSERT_TRUE(same.ok()) << same.error();
  EXPECT_TRUE(same.value().is_null());
}

TEST_F(UpdateCheckCommand, FailsWithItsOwnMessages) {
  env_->publish_manifest("older.json", "1.3.0", env_->good.url("/Tavo.AppImage"), "c2ln");
  struct Case {
    std::vector<std::string> endpoints;
    std::string pubkey;
    std::string error;
  };
  const std::string key = env_->key.pubkey();
  // older.json offers 1.3.0 to a running 1.2.1, so the manifest itself would give an update. In
  // the first two rows it is listed first and still does not help: one unusable endpoint fails the
  // whole check.
  const Case cases[] = {
      {{env_->good.url("/older.json"), "not a url"}, key, "Invalid updater endpoint"},
      {{env_->good.url("/older.json"), "http://127.0.0.1:1/latest.json"}, key, "Tavo update endpoint unavailable"},
      {{env_->good.url("/older.json")}, "bm90IGEga2V5", "Tavo updater unavailable"},
      {{env_->good.url("/none.json")}, key, "Tavo update check failed; current version remains usable"},
      {{env_->bad.url("/older.json")}, key, "Tavo update check failed; current version remains usable"},
  };
  for (const auto& c : cases) {
    // check() reads the configuration anew through app_, so each row runs with its own key.
    app_.app_config.plugins["updater"]["pubkey"] = c.pubkey;
    auto outcome = check(c.endpoints);
    ASSERT_FALSE(outcome.ok()) << c.error;
    EXPECT_EQ(outcome.error(), c.error);
  }

  LOCAL_CANDIDATE_ISOLATION.store(true);
  auto isolated = check({env_->good.url("/older.json")});
  // The flag is global, so it is cleared before the assertions: a failing ASSERT leaves the test
  // at once and would keep it set for later tests.
  LOCAL_CANDIDATE_ISOLATION.store(false);
  ASSERT_FALSE(isolated.ok());
  EXPECT_EQ(isolated.error(), "Local candidate cannot install public updates");
  // This test's table started empty, and after six failed checks nothing is held under rid 1.
  EXPECT_EQ(resources_->get<update::PendingUpdate>(1), nullptr);
}

}  // namespace
}  // namespace tavo::update
