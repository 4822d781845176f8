// The fake older engine's conversations, Spaces and colleagues: forking,
// switching Spaces and the agent writes with their revisions.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/fake_legacy_engine.hpp"

namespace tavo::engine {
namespace {

using nlohmann::json;

// Drives the fake engine through its request interface and checks that its conversations, Spaces
// and agents behave consistently from one call to the next. Each test starts an engine, connects,
// and reads back the effect of a write through a later list or the reply itself. Switching Space
// changes which conversations and agents are listed, and agent writes must name the revision they
// were based on. Tests that need other engine settings stop it and start it again with them.
json titled(const json& sessions, const std::string& title) {
  for (const auto& session : sessions) {
    if (session["title"] == title) return session;
  }
  // Null tells a caller that no title matched, which one test uses to prove that a conversation is
  // absent.
  return json();
}

TEST_F(FakeLegacyRpc, ColleagueConversationsCarryTheirAgentAndTask) {
  start();
  auto client = connect_initialized();
  const json sessions = call(*client, 2, "session.list")["result"]["sessions"];
  const json choice = titled(sessions, "Pick the landing page layout");
  EXPECT_EQ(choice["agentRef"], "global:mira") << sessions;
  // The list must be limited to the active Space, so this title has to be missing from it.
  EXPECT_TRUE(titled(sessions, "Quarterly research summary").is_null()) << "another Space's conversation is listed";
  const json resumed = call(*client, 3, "session.resume", {{"sessionId", choice["id"]}})["result"];
  const json dependency = resumed["task"]["checkpoint"]["completion"]["dependency"];
  EXPECT_EQ(dependency["kind"], "material_choice") << resumed;
  EXPECT_EQ(dependency["options"].size(), 2u);
}

// The list is read before and after, so the fork must show up as exactly one more entry and in
// first position, with the original still counted.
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
  // A conversation started from nothing carries the agent it was given, just as the fork inherits
  // one.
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
  // The agent that the other tests find belongs to the personal Space, so it must vanish after the
  // switch.
  EXPECT_EQ(call(*client, 5, "agents.list")["result"]["agents"].size(), 0u) << "another Space's colleague is listed";
  // An unknown Space gives -32602, the JSON-RPC code for invalid parameters.
  EXPECT_EQ(call(*client, 4, "spaces.use", {{"spaceId", "elsewhere"}})["error"]["code"], -32602);
}

TEST_F(FakeLegacyRpc, ALapsedOrganizationOrAPinnedFolderKeepsTheActiveSpace) {
  // Each round sets one of the two obstacles and leaves the other at its default.
  for (const json& legacy : {json{{"organizationAccess", "expired"}}, json{{"switchLocked", true}}}) {
    start({{"legacy", legacy}});
    auto client = connect_initialized();
    const json listed = call(*client, 2, "spaces.list")["result"];
    const json refused = call(*client, 3, "spaces.use", {{"spaceId", "org-northwind"}});
    EXPECT_TRUE(refused.contains("error")) << legacy << refused;
    EXPECT_EQ(call(*client, 4, "spaces.list")["result"]["activeId"], "personal") << legacy;
    // The fallback values stand for the setting this round leaves out: with access "expired",
    // `switchLocked` is expected to be false, and with the lock on, access is expected to be
    // "valid".
    EXPECT_EQ(listed["switchLocked"], legacy.value("switchLocked", false));
    EXPECT_EQ(listed["spaces"][1]["accessState"], legacy.value("organizationAccess", "valid"));
    // Ends this round's engine so that the next one starts with its own settings and a fresh
    // state.
    stop();
  }
}

// The steps build on each other through the agent's revision. It starts at 1, the profile update
// makes it 2, the runtime change makes it 3, and the dismissal must name 3. Refused writes leave
// it alone, which is why revision 1 is still accepted after the stale attempt with 7.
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
  EXPECT_EQ(updated["result"]["agent"]["model"], "gpt-5") << "a save without execution keeps the model";
  // The agent revision 2 is right and only the runtime's own revision is wrong, so the refusal
  // shows that the two are checked separately.
  const json stale_runtime =
      call(*client, 9, "agents.set-runtime",
           {{"ref", "global:mira"}, {"expectedRevision", 5}, {"expectedAgentRevision", 2}, {"runtimeId", "tavo"}});
  EXPECT_EQ(stale_runtime["error"]["code"], -32005) << stale_runtime;
  const json runtime =
      call(*client, 7, "agents.set-runtime",
           {{"ref", "global:mira"}, {"expectedRevision", 1}, {"expectedAgentRevision", 2}, {"runtimeId", "tavo"}});
  EXPECT_EQ(runtime["result"]["agent"]["runtime"]["runtimeId"], "tavo") << runtime;
  // The runtime keeps its own count, which goes from 1 to 2 here while the agent's goes from 2 to
  // 3.
  EXPECT_EQ(runtime["result"]["agent"]["runtime"]["revision"], 2);

  const json dismissed =
      call(*client, 8, "agents.archive", {{"ref", "global:mira"}, {"expectedRevision", 3}})["result"];
  EXPECT_EQ(dismissed["catalog"]["dismissedAgentRefs"], json::array({"global:mira"})) << dismissed;
  // Two agents less the dismissed one leaves the new hire, which also shows that the refused
  // creation of "x" added nothing.
  EXPECT_EQ(dismissed["catalog"]["agents"].size(), 1u);
}

json provenance(const json& change) {
  json record = {{"id", "agency-agents/finance/bookkeeper-controller"},
                 {"version", "1.0.0"},
                 {"publisher", "Tavo · curated from Agency Agents"},
                 {"source",
                  "https://example.invalid/agency-agents/blob/0123456789abcdef0123456789abcdef01234567/"
                  "finance/finance-bookkeeper-controller.md"},
                 {"sourceRevision", "0123456789abcdef0123456789abcdef01234567"},
                 {"license", "MIT"}};
  // In a merge patch a null removes the key, so a change of `version` to null produces a record
  // without a version. An empty object leaves the record as it is.
  record.merge_patch(change);
  return record;
}

// Holds the other fields constant, so the blueprint alone decides whether the hire is accepted.
json hire_with(const json& blueprint) {
  return {{"id", "ledger"},
          {"instructions", "Close the books."},
          {"profile", {{"displayName", "Ledger"}}},
          {"blueprint", blueprint}};
}

TEST_F(FakeLegacyRpc, AHireFromABlueprintNeedsAWellFormedProvenanceAndKeepsItsId) {
  // Each row spoils one field of a record that is accepted unchanged further down, so a refusal
  // can be traced to that field.
  const json malformed[] = {
      {{"license", "Apache-2.0"}}, {{"sourceRevision", "abc"}}, {{"source", "http://example.invalid/x.md"}},
      {{"publisher", ""}},         {{"version", nullptr}},      {{"id", "elsewhere/finance/x"}},
  };
  start();
  auto client = connect_initialized();
  int id = 2;
  for (const json& change : malformed) {
    EXPECT_EQ(call(*client, id++, "agents.create", hire_with(provenance(change)))["error"]["code"], -32602) << change;
  }
  const json hired = call(*client, id++, "agents.create", hire_with(provenance(json::object())))["result"];
  // Of the six provenance fields sent, the agent's blueprint shows only the id.
  EXPECT_EQ(hired["agent"]["blueprint"], (json{{"id", "agency-agents/finance/bookkeeper-controller"}})) << hired;
  EXPECT_EQ(hired["agent"]["runtime"]["agentRef"], "global:ledger");
  EXPECT_EQ(hired["agent"]["owner"], "personal");
  stop();

  // Withholds the provenance feature, after which the very record accepted above must be refused.
  start({{"legacy", {{"capabilities", {{"features", {{"withhold", {"agent.blueprint-provenance.v1"}}}}}}}}});
  // The earlier connection belonged to the stopped engine, so a new one replaces it.
  client = connect_initialized();
  EXPECT_EQ(call(*client, 2, "agents.create", hire_with(provenance(json::object())))["error"]["code"], -32602);
  json custom = hire_with(nullptr);
  // Passing null still leaves a `blueprint` key in the request, so it is erased to make a hire
  // that does not mention one at all.
  custom.erase("blueprint");
  EXPECT_TRUE(call(*client, 3, "agents.create", custom).contains("result")) << "a custom hire needs no feature";
}

}  // namespace
}  // namespace tavo::engine
