// The fake older engine's conversations, Spaces and colleagues: forking,
// switching Spaces and the agent writes with their revisions.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/fake_legacy_engine.hpp"

namespace tavo::engine {
namespace {

using nlohmann::json;

json titled(const json& sessions, const std::string& title) {
  for (const auto& session : sessions) {
    if (session["title"] == title) return session;
  }
  return json();
}

TEST_F(FakeLegacyRpc, ColleagueConversationsCarryTheirAgentAndTask) {
  start();
  auto client = connect_initialized();
  const json sessions = call(*client, 2, "session.list")["result"]["sessions"];
  const json choice = titled(sessions, "Pick the landing page layout");
  EXPECT_EQ(choice["agentRef"], "global:mira") << sessions;
  EXPECT_TRUE(titled(sessions, "Quarterly research summary").is_null()) << "another Space's conversation is listed";
  const json resumed = call(*client, 3, "session.resume", {{"sessionId", choice["id"]}})["result"];
  const json dependency = resumed["task"]["checkpoint"]["completion"]["dependency"];
  EXPECT_EQ(dependency["kind"], "material_choice") << resumed;
  EXPECT_EQ(dependency["options"].size(), 2u);
}

TEST_F(FakeLegacyRpc, AForkCopiesTheHistoryAndAgentAndIsListedFirst) {
  start();
  auto client = connect_initialized();
  const json sessions = call(*client, 2, "session.list")["result"]["sessions"];
  const json original = titled(sessions, "Pick the landing page layout");
  const json fork = call(*client, 3, "session.fork", {{"sessionId", original["id"]}})["result"];
  EXPECT_EQ(fork["agentRef"], "global:mira") << fork;
  EXPECT_EQ(fork["history"].size(), 2u);
  EXPECT_EQ(fork["cwd"], original["cwd"]);
  const json after = call(*client, 4, "session.list")["result"]["sessions"];
  EXPECT_EQ(after[0]["id"], fork["sessionId"]) << after;
  EXPECT_EQ(after.size(), sessions.size() + 1);
  const json created = call(*client, 5, "session.create", {{"agentRef", "global:mira"}})["result"];
  EXPECT_EQ(created["agentRef"], "global:mira") << created;
}

TEST_F(FakeLegacyRpc, UsingASpaceListsItsConversationsAndRefusesWhenPinnedOrLapsed) {
  start();
  auto client = connect_initialized();
  const json used = call(*client, 2, "spaces.use", {{"spaceId", "org-northwind"}, {"cwd", "/srv"}})["result"];
  EXPECT_EQ(used["activeId"], "org-northwind") << used;
  const json sessions = call(*client, 3, "session.list")["result"]["sessions"];
  ASSERT_EQ(sessions.size(), 1u) << sessions;
  EXPECT_EQ(sessions[0]["spaceId"], "org-northwind");
  EXPECT_EQ(sessions[0]["profileId"], "northwind");
  EXPECT_EQ(call(*client, 5, "agents.list")["result"]["agents"].size(), 0u) << "another Space's colleague is listed";
  EXPECT_EQ(call(*client, 4, "spaces.use", {{"spaceId", "elsewhere"}})["error"]["code"], -32602);
}

TEST_F(FakeLegacyRpc, ALapsedOrganizationOrAPinnedFolderKeepsTheActiveSpace) {
  for (const json& legacy : {json{{"organizationAccess", "expired"}}, json{{"switchLocked", true}}}) {
    start({{"legacy", legacy}});
    auto client = connect_initialized();
    const json listed = call(*client, 2, "spaces.list")["result"];
    const json refused = call(*client, 3, "spaces.use", {{"spaceId", "org-northwind"}});
    EXPECT_TRUE(refused.contains("error")) << legacy << refused;
    EXPECT_EQ(call(*client, 4, "spaces.list")["result"]["activeId"], "personal") << legacy;
    EXPECT_EQ(listed["switchLocked"], legacy.value("switchLocked", false));
    EXPECT_EQ(listed["spaces"][1]["accessState"], legacy.value("organizationAccess", "valid"));
    stop();
  }
}

TEST_F(FakeLegacyRpc, AgentWritesCheckTheRevisionAndKeepTheCatalog) {
  start();
  auto client = connect_initialized();
  const json listed = call(*client, 2, "agents.list", {{"cwd", "/srv"}})["result"];
  ASSERT_EQ(listed["agents"].size(), 1u) << listed;
  EXPECT_EQ(listed["agents"][0]["revision"], 1);

  const json hired = call(*client, 3, "agents.create",
                          {{"id", "data.eng"},
                           {"description", "Pipelines"},
                           {"instructions", "Keep it tidy."},
                           {"runtimeId", "pi"},
                           {"profile", {{"displayName", "Dana"}}}})["result"];
  EXPECT_EQ(hired["agent"]["ref"], "global:data.eng") << hired;
  EXPECT_EQ(hired["catalog"]["agents"].size(), 2u);
  EXPECT_EQ(call(*client, 4, "agents.create",
                 {{"id", "x"}, {"runtimeId", "codex"}, {"profile", {{"displayName", "X"}}}})["error"]["code"],
            -32602);

  const json stale = call(*client, 5, "agents.update-profile",
                          {{"ref", "global:mira"}, {"expectedRevision", 7}, {"profile", {{"displayName", "M"}}}});
  EXPECT_EQ(stale["error"]["code"], -32005) << stale;
  const json updated =
      call(*client, 6, "agents.update-profile",
           {{"ref", "global:mira"}, {"expectedRevision", 1}, {"profile", {{"displayName", "Mirabel"}}}});
  EXPECT_EQ(updated["result"]["agent"]["identity"]["displayName"], "Mirabel") << updated;
  EXPECT_EQ(updated["result"]["agent"]["revision"], 2);
  const json runtime =
      call(*client, 7, "agents.set-runtime", {{"ref", "global:mira"}, {"expectedRevision", 2}, {"runtimeId", "tavo"}});
  EXPECT_EQ(runtime["result"]["agent"]["runtimeId"], "tavo") << runtime;

  const json dismissed =
      call(*client, 8, "agents.archive", {{"ref", "global:mira"}, {"expectedRevision", 3}})["result"];
  EXPECT_EQ(dismissed["catalog"]["dismissedAgentRefs"], json::array({"global:mira"})) << dismissed;
  EXPECT_EQ(dismissed["catalog"]["agents"].size(), 1u);
}

}  // namespace
}  // namespace tavo::engine
