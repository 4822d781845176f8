// The fake older engine's parts the desktop's start, restart and update
// flows rely on: the sample conversations, busy tasks that hold off a
// shutdown until interrupted, the retired group scene and the log text.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/fake_legacy_engine.hpp"
#include "support/background_child.hpp"
#include "support/child_run.hpp"
#include "support/read_files.hpp"

namespace tavo::engine {
namespace {

using nlohmann::json;

// Returns a copy of the first entry with this title, or null when none matches, so a sample
// conversation that changes its title fails the checks made on the result.
json session_titled(const json& sessions, const std::string& title) {
  for (const auto& session : sessions) {
    if (session["title"] == title) return session;
  }
  return json();
}

TEST_F(FakeLegacyRpc, TheSampleHasPersonalProjectGatewayAndScheduledConversationsAndTheirReads) {
  start();
  json hello;
  auto client = connect_initialized(&hello);
  const json sessions = call(*client, 2, "session.list")["result"]["sessions"];
  std::vector<std::string> cwds;
  for (const auto& session : sessions) cwds.push_back(session["cwd"]);
  EXPECT_EQ(std::count(cwds.begin(), cwds.end(), hello["cwd"].get<std::string>()), 5) << sessions;
  EXPECT_EQ(session_titled(sessions, "Fix the flaky upload test")["cwd"], "/srv/projects/atlas-site");
  EXPECT_EQ(session_titled(sessions, "Review the billing API")["cwd"], "/srv/projects/harbor-api");
  const json gateway = session_titled(sessions, "Questions from the team chat");
  EXPECT_EQ(gateway["source"], "gateway");
  EXPECT_EQ(gateway["sourceName"], "Feishu");
  const json cron = session_titled(sessions, "Morning digest");
  EXPECT_EQ(cron["source"], "cron");
  EXPECT_EQ(cron["jobId"], "morning-digest");

  // The scheduled conversation names this same id as its jobId, so the two samples have to change
  // together for a client to join them.
  EXPECT_EQ(call(*client, 3, "automation.list")["result"]["jobs"][0]["id"], "morning-digest");
  EXPECT_EQ(call(*client, 4, "artifact.list")["result"]["artifacts"], json::array());
  // Not asked for: the group scene is not served.
  EXPECT_EQ(call(*client, 5, "settings.wechat-group.stop")["error"]["code"], -32601);
}

TEST_F(FakeLegacyRpc, ABusyConversationIsInTheSnapshotRefusesShutdownAndEndsOnInterrupt) {
  // Makes two sample conversations busy by title. The first entry gives no state and is expected
  // below as running, the default; the second asks for waiting.
  start({{"legacy",
          {{"busy",
            {{{"title", "Draft the launch note"}}, {{"title", "Review the billing API"}, {"state", "waiting"}}}}}}});
  auto client = connect_initialized();
  const json sessions = call(*client, 2, "session.list")["result"]["sessions"];
  // Asks about every conversation, so the snapshot itself has to pick out the two busy ones.
  json ids = json::array();
  for (const auto& session : sessions) ids.push_back(session["id"]);
  const json snapshot = call(*client, 3, "events.snapshot", {{"sessionIds", ids}})["result"];
  ASSERT_EQ(snapshot["taskStates"].size(), 2u) << snapshot;
  std::vector<std::string> states;
  for (const auto& task : snapshot["taskStates"]) states.push_back(task["state"]);
  EXPECT_EQ(states, (std::vector<std::string>{"running", "waiting"}));
  EXPECT_EQ(snapshot["taskStates"][0]["brief"]["goal"], "Draft the launch note");

  // The refusal leaves the connection usable: the same client goes on to interrupt the tasks, and
  // the same request is accepted once nothing is busy.
  EXPECT_EQ(call(*client, 4, "server.shutdown")["error"]["code"], -32002);
  int id = 5;
  for (const auto& task : snapshot["taskStates"]) {
    // Fresh for each task, so that indexes 0 and 1 below are this interrupt's notices and not the
    // previous task's.
    std::vector<json> notes;
    EXPECT_EQ(call(*client, id++, "session.interrupt", {{"sessionId", task["sessionId"]}}, &notes)["result"],
              json::object());
    // Notices that came before the reply are already in the list, and others may still follow it.
    // The loop reads on until two are in; if no message comes, the assertion ends the test instead
    // of letting it spin.
    while (notes.size() < 2) {
      const auto message = client->next();
      ASSERT_TRUE(message.has_value());
      if (message->contains("method")) notes.push_back(*message);
    }
    EXPECT_EQ(notes[0]["method"], "event.task_state");
    EXPECT_EQ(notes[0]["params"]["state"], "interrupted");
    EXPECT_EQ(notes[1]["method"], "event.turn_end");
    EXPECT_EQ(notes[1]["params"]["sessionId"], task["sessionId"]);
  }
  EXPECT_EQ(call(*client, id++, "events.snapshot", {{"sessionIds", ids}})["result"]["taskStates"], json::array());
  EXPECT_EQ(call(*client, id++, "server.shutdown")["result"], json({{"accepted", true}}));
  EXPECT_EQ(child().wait_exit(4000), 0);
}

TEST_F(FakeLegacyRpc, TheRetiredGroupSceneAnswersAsScripted) {
  // An empty script expects active false, the default; the second script replaces that value with
  // true; the third keeps active false and adds managedArmed beside it. Even the empty object
  // makes the engine serve the method.
  for (const json& scripted : {json::object(), json({{"active", true}}), json({{"managedArmed", true}})}) {
    SCOPED_TRACE(scripted.dump());
    start({{"legacy", {{"wechatGroupStop", scripted}}}});
    json hello;
    auto client = connect_initialized(&hello);
    const json methods = hello["capabilities"]["methods"];
    EXPECT_NE(std::find(methods.begin(), methods.end(), "settings.wechat-group.stop"), methods.end());
    json expected = {{"active", false}};
    expected.merge_patch(scripted);
    EXPECT_EQ(call(*client, 2, "settings.wechat-group.stop")["result"], expected);
    stop();
  }
}

TEST_F(FakeLegacyEngine, WritesTheScriptedLogText) {
  write_scenario({{"legacy", {{"logText", {"provider error: Not Authenticated", "giving up"}}}}});
  const auto log = path() / "serve.log";
  // Standard output goes to the log, as the desktop starts the engine.
  test::BackgroundChild child("/bin/sh",
                              {"sh", "-c", "exec \"$0\" serve --port 0 >\"$1\" 2>&1", engine().string(), log.string()},
                              {"HOME=" + home().string()});
  // The shell's exec keeps its process id, so child.pid() is the engine's own and its record can
  // be looked up by it.
  ASSERT_TRUE(wait_for_record_of(child.pid()).is_object());
  // The record can exist before the text has reached the file, so this polls for the last scripted
  // line before comparing.
  EXPECT_TRUE(test::wait_until([&] { return test::read_text(log).find("giving up") != std::string::npos; }, 5000));
  // The leading newline requires the text to start on a line of its own after earlier output; both
  // lines must be whole, adjacent and in order.
  EXPECT_NE(test::read_text(log).find("\nprovider error: Not Authenticated\ngiving up\n"), std::string::npos)
      << test::read_text(log);
}

TEST_F(FakeLegacyRpc, MistypedLifecycleKeysFailLoudly) {
  // In turn: a busy entry without a title, a state that is not accepted, a bool in place of an
  // object, and a plain string in place of a list of lines.
  for (const json& legacy :
       {json({{"busy", {{{"state", "running"}}}}}), json({{"busy", {{{"title", "x"}, {"state", "done"}}}}}),
        json({{"wechatGroupStop", true}}), json({{"logText", "line"}})}) {
    write_scenario({{"legacy", legacy}});
    // A version request is enough to have the scenario checked, so no server needs to start.
    const auto result = test::run_child(engine().string(), {"tavo", "--version"}, {});
    EXPECT_EQ(result.status, 2) << legacy;
  }
}

}  // namespace
}  // namespace tavo::engine
