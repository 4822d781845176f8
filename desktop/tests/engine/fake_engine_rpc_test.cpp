// The fake engine's JSON-RPC WebSocket, over real loopback, with the test
// client so the engine's framing is checked independently of the library
// that serves it.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "engine/id_forms.hpp"
#include "engine/rpc_test_client.hpp"
#include "support/background_child.hpp"
#include "support/child_run.hpp"
#include "support/fake_engine_dir.hpp"

namespace tavo::engine {
namespace {

using nlohmann::json;
using std::chrono::milliseconds;
using std::chrono::steady_clock;
using test::kAgentId;
using test::kCloseOpcode;
using test::kTextOpcode;
using test::kUuid;
using test::kWorkspaceId;
using test::matches;
using test::RpcTestClient;

json request(int id, const std::string& method, const json& params = json::object()) {
  return {{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}};
}

const json kClientCapabilities = {"workspace.extensions.manager.v1", "workspace.extensions.owner-review.v1",
                                  "workspace.assistant-preview.v1"};

// Takes the token as JSON, not as a string, so that a test can also send a number or a null.
json initialize(int id, const json& token) {
  return request(id, "initialize",
                 {{"token", token},
                  {"clientCapabilities", kClientCapabilities},
                  {"clientLocale", {{"tag", "en"}, {"fallback", json::array()}}}});
}

// The next frame as JSON: a discarded value when it is not a text frame of JSON.
json next_message(RpcTestClient& client, int timeout_ms = 5000) {
  // Silence, a close frame and broken JSON all come back as the discarded value. Tests that must
  // tell these apart, or check a close code, read next_frame themselves.
  const auto frame = client.next_frame(timeout_ms);
  if (!frame || frame->opcode != kTextOpcode) return json(json::value_t::discarded);
  // The last argument turns exceptions off, so bad JSON gives a discarded value and does not throw
  // out of the test.
  return json::parse(frame->payload, nullptr, false);
}

class FakeEngineRpc : public ::testing::Test, protected test::FakeEngineDir {
 protected:
  // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on without a
  // prepared engine.
  void SetUp() override { ASSERT_TRUE(prepare()) << test::built_fake_engine(); }

  // Starts `tavo workspace serve` and reads the port and token it published.
  void serve(const json& scenario = json::object()) {
    // The script has to be written before the child starts, since the engine already checks it on
    // startup. The port and token are then known only from the record, which is why nothing can
    // connect before serve() has returned.
    write_scenario(scenario);
    child_ = FakeEngineDir::serve({});
    ASSERT_TRUE(child_->started());
    const json record = wait_for_record();
    ASSERT_TRUE(record.is_object()) << "no discovery record";
    port_ = record["port"].get<int>();
    token_ = record["token"].get<std::string>();
  }

  // A socket that has completed the handshake.
  std::unique_ptr<RpcTestClient> connect_initialized() {
    // The handshake uses up id 1; tests that start from here number their own requests from 2
    // upwards.
    auto client = connect();
    EXPECT_TRUE(client->send_text(initialize(1, token_).dump()));
    const json answer = next_message(*client);
    // Functions that return a value cannot use ASSERT_*, so a failed handshake is reported here
    // but the client is still handed to the test.
    EXPECT_TRUE(answer.contains("result")) << answer;
    return client;
  }

  std::unique_ptr<RpcTestClient> connect() {
    auto client = std::make_unique<RpcTestClient>();
    // open() returns the reason for a failure; an empty text means that the socket is up.
    const std::string failure = client->open(port_);
    EXPECT_EQ(failure, "");
    return client;
  }

  std::vector<json> frame_log() const { return log("fake-engine-frames.jsonl"); }

  pid_t pid() const { return child_->pid(); }

  int port_ = 0;
  std::string token_;

 private:
  std::unique_ptr<test::BackgroundChild> child_;
};

TEST_F(FakeEngineRpc, HandshakeClockAndFrameLog) {
  serve();
  auto client = connect();
  // Kept as the exact text sent, because the frame log has to show it unchanged next to its parsed
  // form.
  const std::string hello = initialize(1, token_).dump();
  ASSERT_TRUE(client->send_text(hello));
  // The whole answer is compared, so an extra or missing capability fails as surely as a wrong
  // one.
  const json expected = {
      {"jsonrpc", "2.0"},
      {"id", 1},
      {"result",
       {{"capabilities",
         {"workspace.v1", "workspace.i18n.v1", "workspace.message-timing.v1", "workspace.assistant-preview.v1"}},
        {"syntheticOnly", false},
        {"executionMode", "workspace"},
        {"runtimePlatform", {{"writeProtection", "none"}, {"permissionTiers", {"controlled"}}}}}}};
  EXPECT_EQ(next_message(*client), expected);

  // The clock may stand still between two calls but not run backwards. Starting from 0 lets the
  // first answer pass with any value that is not negative, and the check after the loop rules out
  // a clock stuck at zero.
  double previous = 0;
  for (int id = 2; id <= 3; ++id) {
    ASSERT_TRUE(client->send_text(request(id, "workspace.message-timing.clock").dump()));
    const json answer = next_message(*client);
    ASSERT_EQ(answer.value("id", json()), id) << answer;
    const json host_at = answer["result"]["hostAtMs"];
    ASSERT_TRUE(host_at.is_number()) << answer;
    EXPECT_GE(host_at.get<double>(), previous);
    previous = host_at.get<double>();
  }
  EXPECT_GT(previous, 0);

  const auto lines = frame_log();
  // Three requests were sent and three answers received, yet there are three lines: the log holds
  // the frames the engine receives, not those it sends.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["pid"], pid());
  EXPECT_EQ(lines[0]["socket"], 1);
  EXPECT_EQ(lines[0]["type"], "text");
  EXPECT_EQ(lines[0]["text"], hello);
  EXPECT_EQ(lines[0]["message"], json::parse(hello));
  EXPECT_EQ(lines[2]["message"]["method"], "workspace.message-timing.clock");

  // A second socket is counted apart, and garbage is logged as it came.
  auto second = connect();
  ASSERT_TRUE(second->send_text("\x01not json"));
  // The answer itself does not matter. Waiting for it makes sure that the engine has handled the
  // frame before the log is read.
  next_message(*second);
  const json garbage = frame_log().back();
  EXPECT_EQ(garbage["socket"], 2);
  EXPECT_EQ(garbage["text"], "\x01not json");
  // Text that cannot be parsed is still logged, with a null in place of the parsed message.
  EXPECT_TRUE(garbage["message"].is_null());
}

TEST_F(FakeEngineRpc, AnswersMalformedRequestsWithJsonRpcErrors) {
  serve();
  auto client = connect_initialized();
  // `id` is the one the answer must carry: null where the frame gave none that could be read,
  // otherwise the id of the request even though the request is refused. `catalogue_code` is the
  // engine's own word for the error, sent in its data beside the numeric code.
  struct Case {
    std::string frame;
    json id;
    int code;
    std::string catalogue_code;
  };
  // The cases go from the outside in: text that is not JSON, JSON that is not an object, a wrong
  // version, a missing method, parameters of the wrong type, and last a well-formed request for an
  // unknown method.
  const std::vector<Case> cases = {
      {"{\"jsonrpc\":\"2.0\",", nullptr, -32700, "request_invalid"},
      {"[]", nullptr, -32600, "request_invalid"},
      {R"({"jsonrpc":"1.0","id":5,"method":"workspace.list","params":{}})", 5, -32600, "request_invalid"},
      {R"({"jsonrpc":"2.0","id":6,"params":{}})", 6, -32600, "request_invalid"},
      {R"({"jsonrpc":"2.0","id":7,"method":"workspace.list","params":[]})", 7, -32602, "parameters_invalid"},
      {R"({"jsonrpc":"2.0","id":8,"method":"workspace.no-such-method","params":{}})", 8, -32601, "method_unsupported"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(client->send_text(c.frame));
    const json answer = next_message(*client);
    // The default "missing" keeps an answer without an id apart from one whose id is null, which
    // the first two cases require.
    EXPECT_EQ(answer.value("id", json("missing")), c.id) << c.frame << " -> " << answer;
    EXPECT_EQ(answer["error"]["code"], c.code) << c.frame;
    EXPECT_EQ(answer["error"]["data"], json({{"code", c.catalogue_code}, {"params", json::object()}})) << c.frame;
  }
  // A notification from the client asks for no answer: the next frame answers the next request.
  ASSERT_TRUE(client->send_text(R"({"jsonrpc":"2.0","method":"workspace.list","params":{}})"));
  ASSERT_TRUE(client->send_text(request(9, "workspace.message-timing.clock").dump()));
  EXPECT_EQ(next_message(*client).value("id", json()), 9);
}

TEST_F(FakeEngineRpc, RefusesAWrongTokenAndClosesTheSocket) {
  serve();
  // The first has the right length and alphabet but the wrong value, so a check of the form alone
  // would let it through. The null stands for a request with no token at all.
  const std::vector<json> wrong_tokens = {std::string(64, 'a'), json(), 42, ""};
  for (const auto& token : wrong_tokens) {
    auto client = connect();
    json hello = initialize(1, token);
    if (token.is_null()) hello["params"].erase("token");
    ASSERT_TRUE(client->send_text(hello.dump()));
    const json answer = next_message(*client);
    EXPECT_EQ(answer.value("id", json()), 1) << token << answer;
    EXPECT_EQ(answer["error"]["code"], -32001) << token;
    EXPECT_EQ(answer["error"]["data"], json({{"code", "unauthorized"}, {"params", json::object()}})) << token;
    // The refusal comes first and the close frame after it, so a client can read the reason before
    // the socket goes. 1008 sets this apart from the scripted close, which uses 1000.
    const auto close = client->next_frame();
    ASSERT_TRUE(close.has_value()) << token;
    EXPECT_EQ(close->opcode, kCloseOpcode);
    EXPECT_EQ(close->close_code(), 1008);
  }

  // Before the handshake every method is refused, but the socket stays usable.
  auto client = connect();
  ASSERT_TRUE(client->send_text(request(1, "workspace.message-timing.clock").dump()));
  EXPECT_EQ(next_message(*client)["error"]["data"]["code"], "unauthorized");
  // The same socket is used again: a call made too early costs only an error, while a failed
  // initialize costs the connection.
  ASSERT_TRUE(client->send_text(initialize(2, token_).dump()));
  EXPECT_TRUE(next_message(*client).contains("result"));
}

TEST_F(FakeEngineRpc, ScriptedAnswersErrorsDelaysAndOrder) {
  // The scripts cover a slow answer, an answer held back until another has gone out, and the two
  // forms of an error, a plain name and a full object.
  serve({{"methods",
          {{"workspace.list", {{"result", {{"revision", 4}}}, {"delayMs", 400}}},
           {"workspace.preferences.get", {{"result", {{"theme", "dark"}}}, {"answerAfterNext", true}}},
           {"workspace.snapshot", {{"error", "workspace_generation_changed"}}},
           {"workspace.select", {{"error", {{"code", -32099}, {"message", "raw"}}}}}}}});
  auto client = connect_initialized();

  // Taken before the first send, so the measured time covers the whole of the scripted delay.
  const auto sent = steady_clock::now();
  ASSERT_TRUE(client->send_text(request(2, "workspace.preferences.get").dump()));
  ASSERT_TRUE(client->send_text(request(3, "workspace.list").dump()));
  // Request 2 went out first but is held until another answer has left. Request 3 takes its 400
  // ms, so the order on the wire is 3, then 2, and clients have to match answers by id.
  EXPECT_EQ(next_message(*client), json({{"jsonrpc", "2.0"}, {"id", 3}, {"result", {{"revision", 4}}}}));
  EXPECT_GE(steady_clock::now() - sent, milliseconds(400));
  // The held answer follows the next one, out of order.
  EXPECT_EQ(next_message(*client), json({{"jsonrpc", "2.0"}, {"id", 2}, {"result", {{"theme", "dark"}}}}));

  ASSERT_TRUE(client->send_text(request(4, "workspace.snapshot").dump()));
  // An error given as a name is filled out by the engine: code -32000, the name as the message and
  // again as the code in the data.
  EXPECT_EQ(next_message(*client)["error"],
            json({{"code", -32000},
                  {"message", "workspace_generation_changed"},
                  {"data", {{"code", "workspace_generation_changed"}, {"params", json::object()}}}}));
  ASSERT_TRUE(client->send_text(request(5, "workspace.select").dump()));
  // An error given as an object is passed on as it stands, with no data added.
  EXPECT_EQ(next_message(*client)["error"], json({{"code", -32099}, {"message", "raw"}}));
}

TEST_F(FakeEngineRpc, ScriptedSilenceGarbageAndClose) {
  serve({{"methods",
          {{"workspace.activity", {{"noAnswer", true}}},
           {"workspace.tasks", {{"rawFrame", "}{ not json"}, {"result", json::array()}}},
           {"workspace.rename", {{"close", true}, {"delayMs", 200}}}}}});
  auto client = connect_initialized();

  ASSERT_TRUE(client->send_text(request(2, "workspace.activity").dump()));
  ASSERT_TRUE(client->send_text(request(3, "workspace.tasks").dump()));
  // Read as a frame because the payload is not meant to parse. It belongs to request 3: the raw
  // frame goes out ahead of the regular answer, and request 2 stays silent throughout.
  const auto garbage = client->next_frame();
  ASSERT_TRUE(garbage.has_value());
  EXPECT_EQ(garbage->opcode, kTextOpcode);
  EXPECT_EQ(garbage->payload, "}{ not json");
  EXPECT_EQ(next_message(*client), json({{"jsonrpc", "2.0"}, {"id", 3}, {"result", json::array()}}));

  const auto sent = steady_clock::now();
  ASSERT_TRUE(client->send_text(request(4, "workspace.rename").dump()));
  const auto close = client->next_frame();
  ASSERT_TRUE(close.has_value());
  EXPECT_EQ(close->opcode, kCloseOpcode) << close->payload;  // no answer to 2 or 4 came first
  EXPECT_EQ(close->close_code(), 1000);
  // The delay applies to closing as well as to answering.
  EXPECT_GE(steady_clock::now() - sent, milliseconds(200));
}

// The next answer, past any notifications.
json next_answer(RpcTestClient& client) {
  for (;;) {
    json message = next_message(client);
    // Silence or a closed socket gives a discarded value, which has no method either, so the loop
    // ends there and does not spin.
    if (!message.contains("method")) return message;
  }
}

TEST_F(FakeEngineRpc, PerformingScriptsActAtOnceAndLimitedScriptsRunOut) {
  // `perform` carries the write out for real, `delayMs` holds back only its answer, and `times`
  // limits the script to the first call.
  serve({{"methods", {{"workspace.preferences.set", {{"perform", true}, {"delayMs", 300}, {"times", 1}}}}}});
  auto client = connect_initialized();
  const json write = {{"theme", "dark"}, {"expectedRevision", 1}, {"alwaysShowTimingDiagnostics", true}};

  ASSERT_TRUE(client->send_text(request(2, "workspace.preferences.set", write).dump()));
  ASSERT_TRUE(client->send_text(request(3, "workspace.preferences.get").dump()));
  // The write has happened although its answer is still on its way.
  const json read = next_answer(*client);
  EXPECT_EQ(read["id"], 3);
  // The write expected revision 1 and moved it to 2. Reading 2 here, before the answer to the
  // write has come, shows that the change did not wait for the delay.
  EXPECT_EQ(read["result"]["revision"], 2);
  const json late = next_answer(*client);
  EXPECT_EQ(late["id"], 2);
  EXPECT_EQ(late["result"]["theme"], "dark");

  // Used up: the next call is answered at once, and a stale revision is refused.
  const auto sent = steady_clock::now();
  // The same write again still expects revision 1, while the engine is now at 2, so it is refused
  // with "state_changed" and overwrites nothing.
  ASSERT_TRUE(client->send_text(request(4, "workspace.preferences.set", write).dump()));
  const json refused = next_answer(*client);
  // An answer in less than the scripted 300 ms shows that the script no longer applies.
  EXPECT_LT(steady_clock::now() - sent, milliseconds(300));
  EXPECT_EQ(refused["error"]["data"]["code"], "state_changed") << refused;
}

TEST_F(FakeEngineRpc, PushesNotificationsAfterOpenAndAfterACall) {
  // The first push is tied to the opening of the connection, the other two to a call. They leave
  // most parameters out, so the test also shows what the engine fills in.
  serve({{"notifyAfterOpen", {{{"method", "workspace.changed"}, {"delayMs", 150}}}},
         {"methods",
          {{"workspace.session.send",
            {{"result", json::object()},
             {"notify",
              {{{"method", "workspace.assistant.preview"}, {"params", {{"text", "Hello"}, {"seq", 2}}}},
               {{"method", "workspace.changed"}, {"params", {{"agentId", nullptr}}}, {"delayMs", 50}}}}}}}}});
  auto client = connect_initialized();

  const json changed = next_message(*client);
  EXPECT_EQ(changed["jsonrpc"], "2.0");
  EXPECT_EQ(changed["method"], "workspace.changed");
  EXPECT_FALSE(changed.contains("id"));
  // Kept for the later notifications, which must name the same workspace and agent and not freshly
  // made ids.
  const json workspace_id = changed["params"]["workspaceId"];
  const json agent_id = changed["params"]["agentId"];
  EXPECT_TRUE(matches(workspace_id, kWorkspaceId)) << changed;
  EXPECT_TRUE(matches(agent_id, kAgentId)) << changed;

  ASSERT_TRUE(client->send_text(request(2, "workspace.session.send").dump()));
  // The answer to the call goes out before the notifications it sets off.
  EXPECT_EQ(next_message(*client).value("id", json()), 2);

  const json preview = next_message(*client);
  EXPECT_EQ(preview["method"], "workspace.assistant.preview");
  const json& record = preview["params"];
  // The script supplies only text and seq; the other 13 of the 15 keys are the engine's defaults.
  // The checks below cover each of them, and the count catches any added one.
  EXPECT_EQ(record.size(), 15u) << record;
  EXPECT_EQ(record["schemaVersion"], 1);
  EXPECT_EQ(record["workspaceId"], workspace_id);
  EXPECT_EQ(record["agentId"], agent_id);
  for (const char* key : {"resourceGeneration", "sessionId", "runId", "attemptId", "requestId"}) {
    EXPECT_TRUE(matches(record[key], kUuid)) << key << record;
  }
  EXPECT_EQ(record["historyStart"], 0);
  EXPECT_TRUE(matches(record["nativeTurnId"], std::regex("[a-zA-Z0-9][a-zA-Z0-9_.:-]{0,199}"))) << record;
  EXPECT_TRUE(matches(record["itemId"], std::regex("[a-zA-Z0-9][a-zA-Z0-9_.:-]{0,199}"))) << record;
  EXPECT_EQ(record["seq"], 2);
  EXPECT_EQ(record["text"], "Hello");
  EXPECT_EQ(record["draft"], true);
  EXPECT_EQ(record["evidenceVerified"], false);

  // A null in the script's parameters removes the default.
  EXPECT_EQ(next_message(*client)["params"], json({{"workspaceId", workspace_id}}));
}

TEST_F(FakeEngineRpc, CapabilitySetComesFromTheScenario) {
  // A scripted list replaces the default capabilities and is not added to them, and a null
  // runtimePlatform removes that key from the handshake answer.
  serve({{"capabilities", {"workspace.v1"}}, {"runtimePlatform", nullptr}});
  auto client = connect();
  ASSERT_TRUE(client->send_text(initialize(1, token_).dump()));
  EXPECT_EQ(next_message(*client)["result"],
            json({{"capabilities", {"workspace.v1"}}, {"syntheticOnly", false}, {"executionMode", "workspace"}}));
  // Without the timing capability the clock is not served.
  ASSERT_TRUE(client->send_text(request(2, "workspace.message-timing.clock").dump()));
  // The method exists in the engine, but without its capability it is answered like an unknown
  // one.
  EXPECT_EQ(next_message(*client)["error"]["data"]["code"], "method_unsupported");
}

TEST_F(FakeEngineRpc, MistypedScriptsFailLoudly) {
  // In turn: a text where a list belongs, a delay that is not a number, an error that is neither a
  // name nor an object, and a notification without a method.
  const std::vector<json> scenarios = {
      {{"capabilities", "workspace.v1"}},
      {{"methods", {{"workspace.list", {{"delayMs", "soon"}}}}}},
      {{"methods", {{"workspace.list", {{"error", 7}}}}}},
      {{"notifyAfterOpen", {{{"params", json::object()}}}}},
  };
  for (const auto& scenario : scenarios) {
    write_scenario(scenario);
    const auto result = test::run_child(engine().string(), {"tavo", "--version"}, {});
    EXPECT_EQ(result.status, 2) << scenario;
    // The message has to speak of a scenario key, so an exit with status 2 for some other reason
    // does not pass.
    EXPECT_NE(result.err.find("scenario key"), std::string::npos) << result.err;
  }
}

}  // namespace
}  // namespace tavo::engine
