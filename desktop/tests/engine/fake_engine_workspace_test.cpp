// The fake engine's in-memory Workspaces: the directory and view methods,
// their guards, and the change notices they send.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/id_forms.hpp"
#include "engine/rpc_test_client.hpp"
#include "support/background_child.hpp"
#include "support/fake_engine_dir.hpp"

namespace tavo::engine {
namespace {

using nlohmann::json;
using test::kAgentId;
using test::kUuid;
using test::kWorkspaceId;
using test::matches;

// Runs the fake engine as a child process and checks its Workspace methods over JSON-RPC sockets.
// Each test gets a fresh engine whose port and token come from the discovery record, and connect()
// spends that token on the handshake unless told not to. call() hands back the raw response for
// tests that look at errors, while result() unwraps a successful one. The tests chain answers: the
// directory's revision and a view's resourceGeneration are passed back as guards in later
// requests, so the listing has to come first.
std::vector<std::string> names_of(const json& agents) {
  std::vector<std::string> names;
  for (const auto& agent : agents) names.push_back(agent["identity"]["displayName"].get<std::string>());
  return names;
}

class FakeEngineWorkspace : public ::testing::Test, protected test::FakeEngineDir {
 protected:
  // The order is fixed: the engine can be served only once its directory is prepared, and the port
  // and token exist only once it has written its record. A failed ASSERT here makes GoogleTest
  // skip the test body, so no test runs with port 0.
  void SetUp() override {
    ASSERT_TRUE(prepare()) << test::built_fake_engine();
    child_ = serve({});
    ASSERT_TRUE(child_->started());
    const json record = wait_for_record();
    ASSERT_TRUE(record.is_object()) << "no discovery record";
    port_ = record["port"].get<int>();
    token_ = record["token"].get<std::string>();
  }

  // Uses EXPECT because an ASSERT macro cannot return from a function with a result, so the client
  // comes back even after a failed open or handshake. With `initialize` false the socket is open
  // but has never presented the token.
  std::unique_ptr<test::RpcTestClient> connect(bool initialize = true) {
    auto client = std::make_unique<test::RpcTestClient>();
    EXPECT_EQ(client->open(port_), "");
    if (initialize) {
      const json hello = call(*client, "initialize", {{"token", token_}, {"clientCapabilities", json::array()}});
      EXPECT_TRUE(hello.contains("result")) << hello;
    }
    return client;
  }

  // Sends one request and answers its response, skipping notifications.
  json call(test::RpcTestClient& client, const std::string& method, const json& params = json::object()) {
    // Ids count up across all sockets of a test: connect() takes 1 for its handshake, so the first
    // request after it is 2. No two requests share an id, even on different clients.
    return client.call(++serial_, method, params);
  }

  // An error response is recorded as a failure and becomes a null result, so the test carries on
  // and later checks on it fail too.
  json result(test::RpcTestClient& client, const std::string& method, const json& params = json::object()) {
    const json answer = call(client, method, params);
    EXPECT_TRUE(answer.contains("result")) << method << " " << params << " -> " << answer;
    return answer.value("result", json());
  }

  int port_ = 0;
  std::string token_;
  int serial_ = 0;

 private:
  // As a member of the derived class it is destroyed before the FakeEngineDir base, so the child
  // handle goes before the directory the engine was started from.
  std::unique_ptr<test::BackgroundChild> child_;
};

TEST_F(FakeEngineWorkspace, ServesTheDirectoryAndTheViews) {
  auto client = connect();
  const json directory = result(*client, "workspace.list");
  EXPECT_EQ(directory["syntheticOnly"], false);
  EXPECT_EQ(directory["executionMode"], "workspace");
  EXPECT_TRUE(directory["revision"].is_number_integer());
  // Fatal on purpose: entries 0 and 1 are read below, and indexing a const JSON array past its end
  // is undefined.
  ASSERT_EQ(directory["workspaces"].size(), 2u);
  const json studio = directory["workspaces"][0];
  EXPECT_TRUE(matches(studio["workspaceId"], kWorkspaceId));
  EXPECT_EQ(studio["label"], "Studio");
  EXPECT_EQ(studio["active"], true);
  EXPECT_EQ(directory["activeWorkspaceId"], studio["workspaceId"]);

  const json view = result(*client, "workspace.select",
                           {{"workspaceId", studio["workspaceId"]}, {"expectedRevision", directory["revision"]}});
  EXPECT_EQ(view["workspaceId"], studio["workspaceId"]);
  EXPECT_EQ(view["syntheticOnly"], false);
  EXPECT_EQ(view["executionMode"], "workspace");
  EXPECT_TRUE(matches(view["resourceGeneration"], kUuid));
  // The order counts as well as the names, since entry 0 is checked as the default selection and
  // entry 1 is used for the snapshot.
  EXPECT_EQ(names_of(view["agents"]), (std::vector<std::string>{"Tavo", "Mira", "Jun"}));
  for (const auto& agent : view["agents"]) EXPECT_TRUE(matches(agent["agentId"], kAgentId)) << agent;
  EXPECT_EQ(view["selectedAgentId"], view["agents"][0]["agentId"]);
  const json& conversation = view["conversation"];
  EXPECT_TRUE(matches(conversation["sessionId"], kUuid));
  EXPECT_EQ(conversation["state"], "idle");
  ASSERT_EQ(conversation["history"].size(), 4u);
  EXPECT_EQ(conversation["history"][0]["role"], "user");
  EXPECT_TRUE(conversation["history"][1]["text"].is_string());

  const json mira = view["agents"][1];
  const json snapshot =
      result(*client, "workspace.snapshot", {{"workspaceId", studio["workspaceId"]}, {"agentId", mira["agentId"]}});
  EXPECT_EQ(snapshot["selectedAgentId"], mira["agentId"]);
  // Two entries against the four above, together with a different session id, show that the
  // conversation follows the requested agent and is not the selected agent's again.
  EXPECT_EQ(snapshot["conversation"]["history"].size(), 2u);
  EXPECT_NE(snapshot["conversation"]["sessionId"], conversation["sessionId"]);

  const json settings =
      result(*client, "workspace.settings.select",
             {{"workspaceId", directory["workspaces"][1]["workspaceId"]}, {"expectedRevision", directory["revision"]}});
  EXPECT_EQ(names_of(settings["agents"]), (std::vector<std::string>{"Tavo", "Ada"}));
  // The settings view of the second Workspace was answered above, yet Studio is still the active
  // one: workspace.settings.select does not move the selection as workspace.select does.
  EXPECT_EQ(result(*client, "workspace.list")["activeWorkspaceId"], studio["workspaceId"]);
}

TEST_F(FakeEngineWorkspace, RefusesRequestsThatNoLongerFit) {
  auto client = connect();
  const json directory = result(*client, "workspace.list");
  const json id = directory["workspaces"][0]["workspaceId"];
  const json revision = directory["revision"];
  const json view = result(*client, "workspace.select", {{"workspaceId", id}, {"expectedRevision", revision}});
  const json generation = view["resourceGeneration"];
  const json agent = view["agents"][1]["agentId"];
  // Both ids have the right form but name nothing the engine holds, so the refusal comes from the
  // lookup and not from a check of the form.
  const std::string other_id = "ws_00000000-0000-4000-8000-000000000000";
  const std::string other_agent = "ag_00000000-0000-4000-8000-000000000000";

  // `code` is the JSON-RPC error number and `catalogue_code` the finer reason in error.data.code.
  // Several cases share -32000, so only the second tells them apart.
  struct Case {
    std::string method;
    json params;
    int code;
    std::string catalogue_code;
  };
  // A guard must match exactly: revision + 1 and revision - 1 are both refused. A missing or
  // wrongly typed parameter is -32602, while a well-typed value that does not fit the present
  // state is -32000. A label of spaces alone counts as the latter.
  const std::vector<Case> cases = {
      {"workspace.select",
       {{"workspaceId", id}, {"expectedRevision", revision.get<int>() + 1}},
       -32000,
       "workspace_directory_changed"},
      {"workspace.select",
       {{"workspaceId", other_id}, {"expectedRevision", revision}},
       -32000,
       "workspace_unavailable"},
      {"workspace.select", {{"workspaceId", id}}, -32602, "parameters_invalid"},
      {"workspace.agent.select",
       {{"workspaceId", id}, {"expectedGeneration", "stale"}, {"agentId", agent}},
       -32000,
       "workspace_generation_changed"},
      {"workspace.agent.select",
       {{"workspaceId", id}, {"expectedGeneration", generation}, {"agentId", other_agent}},
       -32000,
       "agent_unavailable"},
      {"workspace.snapshot", {{"workspaceId", id}, {"agentId", 7}}, -32602, "parameters_invalid"},
      {"workspace.create", {{"label", "   "}, {"expectedRevision", revision}}, -32000, "workspace_create_invalid"},
      {"workspace.create",
       {{"label", "Lab"}, {"expectedRevision", revision.get<int>() - 1}},
       -32000,
       "workspace_directory_changed"},
  };
  // All cases share one socket, so a refusal must also leave the connection usable for the next
  // request.
  for (const auto& c : cases) {
    const json answer = call(*client, c.method, c.params);
    EXPECT_EQ(answer["error"]["code"], c.code) << c.method << " " << c.params << " -> " << answer;
    EXPECT_EQ(answer["error"]["data"]["code"], c.catalogue_code) << c.method << " " << c.params;
  }
  // Nothing of it changed the directory.
  EXPECT_EQ(result(*client, "workspace.list"), directory);
}

TEST_F(FakeEngineWorkspace, AnnouncesChangesToEverySocketAfterTheAnswer) {
  auto client = connect();
  auto listener = connect();
  auto stranger = connect(false);
  const json directory = result(*client, "workspace.list");
  const json research = directory["workspaces"][1]["workspaceId"];

  // Sent by hand because call() skips notifications, and this test has to see that the answer
  // arrives before the notice.
  const int id = ++serial_;
  ASSERT_TRUE(
      client->send_json({{"jsonrpc", "2.0"},
                         {"id", id},
                         {"method", "workspace.select"},
                         {"params", {{"workspaceId", research}, {"expectedRevision", directory["revision"]}}}}));
  const auto answer = client->next();
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->value("id", json()), id) << *answer;
  const json expected_notice = {
      {"jsonrpc", "2.0"}, {"method", "workspace.changed"}, {"params", {{"workspaceId", research}}}};
  EXPECT_EQ(client->next(), expected_notice);
  EXPECT_EQ(listener->next(), expected_notice);
  EXPECT_FALSE(stranger->next(300)) << "a socket without a handshake hears nothing";
  EXPECT_EQ(result(*client, "workspace.list")["activeWorkspaceId"], research);

  // Selecting the Workspace that is already active changes nothing.
  result(*client, "workspace.select", {{"workspaceId", research}, {"expectedRevision", directory["revision"]}});
  // The silence also matters further down: a stray notice here would be what the next
  // listener->next() reads in place of the agent's.
  EXPECT_FALSE(listener->next(300));

  const json view = (*answer)["result"];
  const json ada = view["agents"][1]["agentId"];
  const json selected =
      result(*client, "workspace.agent.select",
             {{"workspaceId", research}, {"expectedGeneration", view["resourceGeneration"]}, {"agentId", ada}});
  EXPECT_EQ(selected["selectedAgentId"], ada);
  EXPECT_EQ(listener->next(), json({{"jsonrpc", "2.0"},
                                    {"method", "workspace.changed"},
                                    {"params", {{"workspaceId", research}, {"agentId", ada}}}}));
  // The Workspace keeps its agent: selecting it again without naming one still answers Ada, not
  // the first agent. The first revision is still accepted, so neither kind of selection has raised
  // it.
  const json reselected =
      result(*client, "workspace.select", {{"workspaceId", research}, {"expectedRevision", directory["revision"]}});
  EXPECT_EQ(reselected["selectedAgentId"], ada);

  const json created =
      result(*client, "workspace.create", {{"label", "  Lab  "}, {"expectedRevision", directory["revision"]}});
  ASSERT_TRUE(matches(created["workspaceId"], kWorkspaceId)) << created;
  // This is the next message the listener gets after the agent notice, so the reselection just
  // before sent none.
  EXPECT_EQ(listener->next(), json({{"jsonrpc", "2.0"},
                                    {"method", "workspace.changed"},
                                    {"params", {{"workspaceId", created["workspaceId"]}}}}));
  const json after = result(*client, "workspace.list");
  // Creating a Workspace raises the revision by exactly one, so a client holding the old number
  // must list again before its next guarded request.
  EXPECT_EQ(after["revision"], directory["revision"].get<int>() + 1);
  ASSERT_EQ(after["workspaces"].size(), 3u);
  // The label was sent as "  Lab  ": the outer spaces are trimmed before it is stored.
  EXPECT_EQ(after["workspaces"][2]["label"], "Lab");
}

}  // namespace
}  // namespace tavo::engine
