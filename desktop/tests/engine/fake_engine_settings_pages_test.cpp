// The fake older engine's settings pages: the coding worker's revision, the
// Action Guard key and the local engine's preparation, the learning ledger's
// reviews and the plugin switch.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/fake_legacy_engine.hpp"
#include "support/background_child.hpp"

namespace tavo::engine {
namespace {

using nlohmann::json;

// Drives the fake legacy engine through its settings, learning and plugin methods and checks
// results and error codes. Each test starts the engine, connects an initialized client, makes
// numbered calls and stops the engine again. The engine keeps state between calls, so their order
// matters: a save raises a revision, and a later call with the old number is refused. Where a test
// starts the engine twice, the second start brings another scenario and needs a new client.
TEST_F(FakeLegacyRpc, TheCodingWorkerRefusesAStaleRevisionAndAFixedSetting) {
  start();
  auto client = connect_initialized();
  EXPECT_EQ(call(*client, 2, "settings.coding.get")["result"]["revision"], 0);
  EXPECT_EQ(call(*client, 3, "settings.coding.update", {{"executor", "pi"}, {"expectedRevision", 4}})["error"]["code"],
            -32009);
  // Still accepted with revision 0, so the refused update above changed nothing. The save moves
  // the revision from 0 to 1, which makes the same 0 stale in the next call.
  const json saved =
      call(*client, 4, "settings.coding.update", {{"executor", "pi"}, {"expectedRevision", 0}})["result"];
  EXPECT_EQ(saved["revision"], 1);
  EXPECT_EQ(saved["effectiveExecutor"], "pi");
  EXPECT_EQ(
      call(*client, 5, "settings.coding.update", {{"executor", "auto"}, {"expectedRevision", 0}})["error"]["code"],
      -32009);
  stop();

  start({{"legacy", {{"settingsPages", {{"codingEditable", false}}}}}});
  client = connect_initialized();
  EXPECT_EQ(call(*client, 2, "settings.coding.get")["result"]["executorEditable"], false);
  // The code differs from the stale-revision one, -32009, so a client can tell a fixed setting
  // from an outdated view.
  EXPECT_EQ(call(*client, 3, "settings.coding.update", {{"executor", "pi"}, {"expectedRevision", 0}})["error"]["code"],
            -32003);
  stop();
}

TEST_F(FakeLegacyRpc, ActionGuardStoresAndClearsTheKeyAndPreparesTheLocalEngineWhenSupported) {
  start();
  auto client = connect_initialized();
  // Carries neither apiKey nor clearApiKey; the two copies below each add one of them.
  const json guard = {{"engine", "typesafe"}, {"mode", "advisory"}, {"model", "jev-1"}, {"baseURL", "https://g.test"}};
  EXPECT_EQ(call(*client, 2, "settings.decision.get")["result"]["zeda"]["status"], "unsupported");
  // Confirming the download does not help when the status is unsupported.
  EXPECT_EQ(call(*client, 3, "settings.decision.zeda.prepare", {{"confirmDownload", true}})["error"]["code"], -32004);
  json cleared = guard;
  cleared["clearApiKey"] = true;
  EXPECT_EQ(call(*client, 4, "settings.decision.save", cleared)["result"]["credential"], "missing");
  json keyed = guard;
  keyed["apiKey"] = "ts-new";
  EXPECT_EQ(call(*client, 5, "settings.decision.save", keyed)["result"]["credential"], "stored");
  const json test = call(*client, 6, "settings.decision.test", {{"engine", "typesafe"}})["result"];
  EXPECT_EQ(test["ok"], true);
  EXPECT_EQ(test["confidence"], 0.834);
  stop();

  // The scenario names the state in which preparation ends, not the first answer: prepare replies
  // "preparing", and "error" shows up only in a later get.
  start({{"legacy", {{"settingsPages", {{"zeda", "error"}}}}}});
  client = connect_initialized();
  EXPECT_EQ(call(*client, 2, "settings.decision.zeda.prepare", {{"confirmDownload", true}})["result"]["status"],
            "preparing");
  // Captured by reference and raised on each poll, so repeated requests do not share an id.
  int id = 3;
  EXPECT_TRUE(test::wait_until(
      [&] { return call(*client, id++, "settings.decision.get")["result"]["zeda"]["status"] == "error"; }, 5000));
  stop();
}

TEST_F(FakeLegacyRpc, LearningReviewsNameTheRevisionTheySawAndPluginsSwitch) {
  start();
  auto client = connect_initialized();
  const json ledger = call(*client, 2, "learning.list", {{"limit", 1000}})["result"];
  EXPECT_EQ(ledger["learnings"].size(), 7u);
  EXPECT_EQ(ledger["organization"]["syncAvailable"], false);
  // The entry stands at revision 7, so 6 is stale. Approving with 7 succeeds and returns revision
  // 8.
  EXPECT_EQ(call(*client, 3, "learning.review",
                 {{"id", "l-invoice"}, {"decision", "approve"}, {"expectedRevision", 6}})["error"]["code"],
            -32009);
  const json approved = call(*client, 4, "learning.review",
                             {{"id", "l-invoice"}, {"decision", "approve"}, {"expectedRevision", 7}})["result"];
  EXPECT_EQ(approved["status"], "approved");
  EXPECT_EQ(approved["revision"], 8);
  // Matches syncAvailable being false in the ledger above.
  EXPECT_EQ(call(*client, 5, "learning.sync")["error"]["code"], -32005);

  EXPECT_EQ(call(*client, 6, "plugins.set", {{"name", "slides"}, {"enabled", false}})["result"]["enabled"], false);
  // Read back through a separate call, to show the switch was stored and not just echoed.
  EXPECT_EQ(call(*client, 7, "plugins.list")["result"]["plugins"][0]["enabled"], false);
  EXPECT_EQ(call(*client, 8, "skills.list")["result"]["skills"].size(), 3u);
  EXPECT_EQ(call(*client, 9, "plugins.set", {{"name", "nope"}, {"enabled", true}})["error"]["code"], -32010);
  stop();
}

}  // namespace
}  // namespace tavo::engine
