// The fake engine's sample engines: the settings page's options, the view's
// runtime choices and the runtime form's engine file tell one story, with the
// sample as it is and with an engine the scenario says is missing.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/rpc_test_client.hpp"
#include "support/background_child.hpp"
#include "support/child_run.hpp"
#include "support/fake_engine_dir.hpp"

namespace tavo::engine {
namespace {

using nlohmann::json;

// Starts the fake engine as a child process, talks to it over RPC, and compares what separate
// answers say about one runtime id. A test calls serve() first: it writes the scenario, launches
// the child, sends initialize with the token from the discovery record and leaves the selected
// workspace in view_. settings_option() and choice() search that stored view, while engine_file()
// sends a new request built from its ids. expect_agreement() brings the three together. The last
// test needs no connection and runs the binary once per bad scenario.
class FakeEngineRuntimes : public ::testing::Test, protected test::FakeEngineDir {
 protected:
  void SetUp() override { ASSERT_TRUE(prepare()) << test::built_fake_engine(); }

  // Serves `scenario`, selects the first Workspace and keeps its view.
  void serve(json scenario) {
    // Replaces any capabilities the caller passed, so a test names only the keys it varies.
    scenario["capabilities"] = {"workspace.v1", "workspace.runtime-form.v1"};
    write_scenario(scenario);
    // The qualified name is needed because this fixture's own serve() hides the base one. The
    // child is kept in a member so that it outlives this call.
    child_ = FakeEngineDir::serve({});
    ASSERT_TRUE(child_->started());
    const json record = wait_for_record();
    ASSERT_TRUE(record.is_object()) << "no discovery record";
    ASSERT_EQ(client_.open(record["port"].get<int>()), "");
    result("initialize", {{"token", record["token"]}, {"clientCapabilities", json::array()}});
    const json directory = result("workspace.list");
    // The revision from the list goes back as expectedRevision, tying the selection to the
    // directory just read.
    view_ = result("workspace.select", {{"workspaceId", directory["workspaces"][0]["workspaceId"]},
                                        {"expectedRevision", directory["revision"]}});
  }

  // The whole answer to one request, skipping notifications.
  json call(const std::string& method, const json& params = json::object()) {
    // Counting up before use gives the first request id 1 and later ones a fresh id.
    return client_.call(++serial_, method, params);
  }

  json result(const std::string& method, const json& params = json::object()) {
    const json answer = call(method, params);
    // A refusal is recorded as a test failure with the whole answer printed, and the caller then
    // gets null.
    EXPECT_TRUE(answer.contains("result")) << method << " -> " << answer;
    return answer.value("result", json());
  }

  json settings_option(const std::string& id) const {
    for (const auto& option : view_["runtimes"]["options"]) {
      if (option["runtimeId"] == id) return option;
    }
    // Null stands for an id that is not listed; expect_agreement() turns it into a failure through
    // is_object().
    return json();
  }

  json choice(const std::string& id) const {
    for (const auto& entry : view_["runtimeOptions"]) {
      if (entry["id"] == id) return entry;
    }
    return json();
  }

  json engine_file(const std::string& id) {
    return result("workspace.runtime.formOptions", {{"workspaceId", view_["workspaceId"]},
                                                    {"expectedGeneration", view_["resourceGeneration"]},
                                                    {"runtimeId", id}});
  }

  // Installed, and at which version, as each of the three answers says.
  void expect_agreement(const std::string& id, bool installed, const json& version) {
    SCOPED_TRACE(id);
    const json option = settings_option(id);
    ASSERT_TRUE(option.is_object());
    EXPECT_EQ(option["state"], installed ? "detected" : "not_installed");
    // An absent version reads as null here, so passing nullptr accepts both a missing key and an
    // explicit null.
    EXPECT_EQ(option.value("version", json()), version);
    const json offered = choice(id);
    ASSERT_TRUE(offered.is_object());
    EXPECT_EQ(offered["available"], installed);
    EXPECT_EQ(offered.value("version", json()), version);
    const json file = engine_file(id);
    EXPECT_EQ(file["use"] != "unavailable", installed);
    // This reads the key directly from a const json, where it has to exist, so the form answer
    // must carry a version even when that is null.
    EXPECT_EQ(file["version"], version);
    if (installed) EXPECT_EQ(file["fingerprint"], option["fingerprint"]);
  }

  // Filled once by serve() and not refreshed by later calls.
  json view_;

 private:
  test::RpcTestClient client_;
  int serial_ = 0;
  std::unique_ptr<test::BackgroundChild> child_;
};

TEST_F(FakeEngineRuntimes, EveryAnswerTellsTheSameInstalledEnginesAndVersions) {
  serve(json::object());
  expect_agreement("codex", true, "0.98.0");
  expect_agreement("claude", true, "2.3.1");
  expect_agreement("opencode", true, "1.2.0");
  expect_agreement("gemini", false, nullptr);
  EXPECT_EQ(choice("pi")["available"], true);
}

TEST_F(FakeEngineRuntimes, AMissingEngineIsMissingEverywhereAndCannotBeChosen) {
  serve({{"spaces", {{"Studio", {{"missingRuntimes", {"claude"}}}}}}});
  expect_agreement("claude", false, nullptr);
  expect_agreement("codex", true, "0.98.0");

  // Generation, config revision and epoch all come from the current view, so the missing engine is
  // what the refusal is about, as the error code confirms.
  const json mira = view_["agents"][1];
  const json answer = call("workspace.agents.setRuntime", {{"workspaceId", view_["workspaceId"]},
                                                           {"expectedGeneration", view_["resourceGeneration"]},
                                                           {"agentId", mira["agentId"]},
                                                           {"configRevision", mira["configRevision"]},
                                                           {"agentEpoch", mira["agentEpoch"]},
                                                           {"runtimeId", "claude"}});
  EXPECT_EQ(answer["error"]["data"]["code"], "runtime_unavailable") << answer;
}

TEST_F(FakeEngineRuntimes, AnUnknownMissingEngineFailsLoudly) {
  // Three bad values: a bare string instead of a list, a list holding a number, and a runtime name
  // the engine does not know.
  for (const json& missing : {json("claude"), json({"claude", 7}), json({"copilot"})}) {
    write_scenario({{"spaces", {{"Studio", {{"missingRuntimes", missing}}}}}});
    // Even --version has to fail, which shows the scenario is checked before the command is
    // carried out.
    const auto result = test::run_child(engine().string(), {"tavo", "--version"}, {});
    EXPECT_EQ(result.status, 2) << missing;
    EXPECT_NE(result.err.find("scenario key \"spaces.Studio"), std::string::npos) << result.err;
  }
}

}  // namespace
}  // namespace tavo::engine
