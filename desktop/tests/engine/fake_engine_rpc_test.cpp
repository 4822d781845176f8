// The fake engine's JSON-RPC WebSocket, over real loopback, with a minimal
// client written here so the engine's framing is checked independently of
// the library that serves it.
#include <arpa/inet.h>
#include <glib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/background_child.hpp"
#include "support/child_run.hpp"
#include "support/temp_dir.hpp"

namespace tavo {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using std::chrono::milliseconds;
using std::chrono::steady_clock;

constexpr std::uint8_t kText = 0x1;
constexpr std::uint8_t kClose = 0x8;

fs::path built_fake_engine() {
#ifdef TAVO_FAKE_ENGINE_EXE
  return TAVO_FAKE_ENGINE_EXE;
#else
  return fs::path(TAVO_DESKTOP_EXE).parent_path() / "tavo";
#endif
}

std::string read_text(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::string base64(const std::uint8_t* bytes, std::size_t size) {
  gchar* encoded = g_base64_encode(bytes, size);
  std::string out(encoded);
  g_free(encoded);
  return out;
}

// What a server must answer in Sec-WebSocket-Accept for `key`.
std::string expected_accept(const std::string& key) {
  const std::string source = key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
  GChecksum* sha1 = g_checksum_new(G_CHECKSUM_SHA1);
  g_checksum_update(sha1, reinterpret_cast<const guchar*>(source.data()), static_cast<gssize>(source.size()));
  std::uint8_t digest[20];
  gsize size = sizeof digest;
  g_checksum_get_digest(sha1, digest, &size);
  g_checksum_free(sha1);
  return base64(digest, size);
}

struct Frame {
  std::uint8_t opcode = 0;
  std::string payload;

  // The status code of a close frame, 0 when it carries none.
  int close_code() const {
    return payload.size() >= 2 ? (static_cast<std::uint8_t>(payload[0]) << 8) | static_cast<std::uint8_t>(payload[1]) : 0;
  }
};

// A client side of RFC 6455, just enough for unfragmented frames.
class WebSocketClient {
 public:
  ~WebSocketClient() {
    if (fd_ >= 0) close(fd_);
  }

  // Connects to 127.0.0.1:port and upgrades "/". Answers "" on success, else
  // what went wrong.
  std::string open(int port) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ < 0 || connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return "cannot connect";

    std::uint8_t nonce[16];
    for (auto& byte : nonce) byte = static_cast<std::uint8_t>(random_());
    const std::string key = base64(nonce, sizeof nonce);
    if (!send_all("GET / HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                  "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: " + key +
                  "\r\nSec-WebSocket-Version: 13\r\n\r\n")) {
      return "cannot send the upgrade";
    }
    const auto deadline = steady_clock::now() + milliseconds(5000);
    std::size_t end;
    while ((end = buffer_.find("\r\n\r\n")) == std::string::npos) {
      if (!read_more(deadline)) return "no upgrade reply: " + buffer_;
    }
    const std::string head = buffer_.substr(0, end + 2);
    buffer_.erase(0, end + 4);  // frames may follow at once
    if (head.rfind("HTTP/1.1 101 ", 0) != 0) return "not switched: " + head;
    const std::string accept_name = "\r\nsec-websocket-accept: ";
    const auto at = lower(head).find(accept_name);
    if (at == std::string::npos) return "no accept header: " + head;
    const auto value_at = at + accept_name.size();
    if (head.substr(value_at, head.find("\r\n", value_at) - value_at) != expected_accept(key)) return "wrong accept: " + head;
    return "";
  }

  bool send_frame(std::uint8_t opcode, const std::string& payload) {
    std::string frame;
    frame += static_cast<char>(0x80 | opcode);
    if (payload.size() < 126) {
      frame += static_cast<char>(0x80 | payload.size());
    } else if (payload.size() <= 0xffff) {
      frame += static_cast<char>(0x80 | 126);
      frame += static_cast<char>(payload.size() >> 8);
      frame += static_cast<char>(payload.size() & 0xff);
    } else {
      frame += static_cast<char>(0x80 | 127);
      for (int shift = 56; shift >= 0; shift -= 8) frame += static_cast<char>((payload.size() >> shift) & 0xff);
    }
    char mask[4];
    for (auto& byte : mask) byte = static_cast<char>(random_());
    frame.append(mask, 4);
    for (std::size_t i = 0; i < payload.size(); ++i) frame += static_cast<char>(payload[i] ^ mask[i % 4]);
    return send_all(frame);
  }

  bool send_text(const std::string& text) { return send_frame(kText, text); }

  // The next whole frame; nothing when none comes in time or the peer hung up.
  std::optional<Frame> next_frame(int timeout_ms = 5000) {
    const auto deadline = steady_clock::now() + milliseconds(timeout_ms);
    for (;;) {
      if (auto frame = take_frame()) return frame;
      if (!read_more(deadline)) return std::nullopt;
    }
  }

 private:
  bool send_all(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
      if (n <= 0) return false;
      done += static_cast<std::size_t>(n);
    }
    return true;
  }

  bool read_more(steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - steady_clock::now()).count();
    if (left <= 0) return false;
    pollfd pfd{fd_, POLLIN, 0};
    if (poll(&pfd, 1, static_cast<int>(left)) <= 0) return false;
    char chunk[65536];
    const ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
    if (n <= 0) return false;
    buffer_.append(chunk, static_cast<std::size_t>(n));
    return true;
  }

  std::optional<Frame> take_frame() {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(buffer_[i]); };
    if (buffer_.size() < 2) return std::nullopt;
    std::size_t at = 2;
    std::uint64_t length = byte(1) & 0x7f;
    const int extra = length == 126 ? 2 : length == 127 ? 8 : 0;
    if (buffer_.size() < at + extra) return std::nullopt;
    if (extra) {
      length = 0;
      for (int i = 0; i < extra; ++i) length = (length << 8) | byte(at++);
    }
    const bool masked = byte(1) & 0x80;
    const std::size_t mask_at = at;
    if (masked) at += 4;
    if (buffer_.size() < at + length) return std::nullopt;
    Frame frame;
    frame.opcode = byte(0) & 0x0f;
    frame.payload = buffer_.substr(at, length);
    if (masked) {
      for (std::size_t i = 0; i < frame.payload.size(); ++i) frame.payload[i] ^= buffer_[mask_at + i % 4];
    }
    buffer_.erase(0, at + length);
    return frame;
  }

  int fd_ = -1;
  std::string buffer_;
  std::mt19937 random_{std::random_device{}()};
};

json request(int id, const std::string& method, const json& params = json::object()) {
  return {{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}};
}

const json kClientCapabilities = {"workspace.extensions.manager.v1", "workspace.extensions.owner-review.v1",
                                  "workspace.assistant-preview.v1"};

json initialize(int id, const json& token) {
  return request(id, "initialize",
                 {{"token", token},
                  {"clientCapabilities", kClientCapabilities},
                  {"clientLocale", {{"tag", "en"}, {"fallback", json::array()}}}});
}

// The next frame as JSON: a discarded value when it is not a text frame of JSON.
json next_message(WebSocketClient& client, int timeout_ms = 5000) {
  const auto frame = client.next_frame(timeout_ms);
  if (!frame || frame->opcode != kText) return json(json::value_t::discarded);
  return json::parse(frame->payload, nullptr, false);
}

const std::regex kUuid("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
const std::regex kWorkspaceId("ws_[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
const std::regex kAgentId("ag_[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");

bool matches(const json& value, const std::regex& form) {
  return value.is_string() && std::regex_match(value.get<std::string>(), form);
}

class FakeEngineRpc : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::is_regular_file(built_fake_engine())) << built_fake_engine();
    fs::create_directory(bin_dir());
    fs::copy_file(built_fake_engine(), engine());
    ASSERT_EQ(mkdir(root().c_str(), 0700), 0);
  }

  fs::path bin_dir() const { return dir_.path() / "bin"; }
  fs::path engine() const { return bin_dir() / "tavo"; }
  fs::path root() const { return dir_.path() / "root"; }
  fs::path record_file() const { return root() / "home" / ".tavo" / "workspace-runtime" / "serve-v2.json"; }

  void write_scenario(const json& scenario) const {
    std::ofstream(bin_dir() / "fake-engine-scenario.json") << scenario.dump();
  }

  // Starts `tavo workspace serve` and reads the port and token it published.
  void serve(const json& scenario = json::object()) {
    write_scenario(scenario);
    child_ = std::make_unique<test::BackgroundChild>(
        engine().string(), std::vector<std::string>{"tavo", "workspace", "serve", "--root", root().string(), "--port", "0"},
        std::vector<std::string>{});
    ASSERT_TRUE(child_->started());
    ASSERT_TRUE(test::wait_until([&] { return fs::exists(record_file()); }, 10000)) << "no discovery record";
    const json record = json::parse(read_text(record_file()), nullptr, false);
    ASSERT_TRUE(record.is_object());
    port_ = record["port"].get<int>();
    token_ = record["token"].get<std::string>();
  }

  // A socket that has completed the handshake.
  std::unique_ptr<WebSocketClient> connect_initialized() {
    auto client = connect();
    EXPECT_TRUE(client->send_text(initialize(1, token_).dump()));
    const json answer = next_message(*client);
    EXPECT_TRUE(answer.contains("result")) << answer;
    return client;
  }

  std::unique_ptr<WebSocketClient> connect() {
    auto client = std::make_unique<WebSocketClient>();
    const std::string failure = client->open(port_);
    EXPECT_EQ(failure, "");
    return client;
  }

  std::vector<json> frame_log() const {
    std::vector<json> lines;
    std::istringstream text(read_text(bin_dir() / "fake-engine-frames.jsonl"));
    for (std::string line; std::getline(text, line);) lines.push_back(json::parse(line, nullptr, false));
    return lines;
  }

  pid_t pid() const { return child_->pid(); }

  int port_ = 0;
  std::string token_;

 private:
  test::TempDir dir_;
  std::unique_ptr<test::BackgroundChild> child_;
};

TEST_F(FakeEngineRpc, HandshakeClockAndFrameLog) {
  serve();
  auto client = connect();
  const std::string hello = initialize(1, token_).dump();
  ASSERT_TRUE(client->send_text(hello));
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
  next_message(*second);
  const json garbage = frame_log().back();
  EXPECT_EQ(garbage["socket"], 2);
  EXPECT_EQ(garbage["text"], "\x01not json");
  EXPECT_TRUE(garbage["message"].is_null());
}

TEST_F(FakeEngineRpc, AnswersMalformedRequestsWithJsonRpcErrors) {
  serve();
  auto client = connect_initialized();
  struct Case {
    std::string frame;
    json id;
    int code;
    std::string catalogue_code;
  };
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
    const auto close = client->next_frame();
    ASSERT_TRUE(close.has_value()) << token;
    EXPECT_EQ(close->opcode, kClose);
    EXPECT_EQ(close->close_code(), 1008);
  }

  // Before the handshake every method is refused, but the socket stays usable.
  auto client = connect();
  ASSERT_TRUE(client->send_text(request(1, "workspace.message-timing.clock").dump()));
  EXPECT_EQ(next_message(*client)["error"]["data"]["code"], "unauthorized");
  ASSERT_TRUE(client->send_text(initialize(2, token_).dump()));
  EXPECT_TRUE(next_message(*client).contains("result"));
}

TEST_F(FakeEngineRpc, ScriptedAnswersErrorsDelaysAndOrder) {
  serve({{"methods",
          {{"workspace.list", {{"result", {{"revision", 4}}}, {"delayMs", 400}}},
           {"workspace.preferences.get", {{"result", {{"theme", "dark"}}}, {"answerAfterNext", true}}},
           {"workspace.snapshot", {{"error", "workspace_generation_changed"}}},
           {"workspace.select", {{"error", {{"code", -32099}, {"message", "raw"}}}}}}}});
  auto client = connect_initialized();

  const auto sent = steady_clock::now();
  ASSERT_TRUE(client->send_text(request(2, "workspace.preferences.get").dump()));
  ASSERT_TRUE(client->send_text(request(3, "workspace.list").dump()));
  EXPECT_EQ(next_message(*client), json({{"jsonrpc", "2.0"}, {"id", 3}, {"result", {{"revision", 4}}}}));
  EXPECT_GE(steady_clock::now() - sent, milliseconds(400));
  // The held answer follows the next one, out of order.
  EXPECT_EQ(next_message(*client), json({{"jsonrpc", "2.0"}, {"id", 2}, {"result", {{"theme", "dark"}}}}));

  ASSERT_TRUE(client->send_text(request(4, "workspace.snapshot").dump()));
  EXPECT_EQ(next_message(*client)["error"],
            json({{"code", -32000},
                  {"message", "workspace_generation_changed"},
                  {"data", {{"code", "workspace_generation_changed"}, {"params", json::object()}}}}));
  ASSERT_TRUE(client->send_text(request(5, "workspace.select").dump()));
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
  const auto garbage = client->next_frame();
  ASSERT_TRUE(garbage.has_value());
  EXPECT_EQ(garbage->opcode, kText);
  EXPECT_EQ(garbage->payload, "}{ not json");
  EXPECT_EQ(next_message(*client), json({{"jsonrpc", "2.0"}, {"id", 3}, {"result", json::array()}}));

  const auto sent = steady_clock::now();
  ASSERT_TRUE(client->send_text(request(4, "workspace.rename").dump()));
  const auto close = client->next_frame();
  ASSERT_TRUE(close.has_value());
  EXPECT_EQ(close->opcode, kClose) << close->payload;  // no answer to 2 or 4 came first
  EXPECT_EQ(close->close_code(), 1000);
  EXPECT_GE(steady_clock::now() - sent, milliseconds(200));
}

TEST_F(FakeEngineRpc, PushesNotificationsAfterOpenAndAfterACall) {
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
  const json workspace_id = changed["params"]["workspaceId"];
  const json agent_id = changed["params"]["agentId"];
  EXPECT_TRUE(matches(workspace_id, kWorkspaceId)) << changed;
  EXPECT_TRUE(matches(agent_id, kAgentId)) << changed;

  ASSERT_TRUE(client->send_text(request(2, "workspace.session.send").dump()));
  EXPECT_EQ(next_message(*client).value("id", json()), 2);

  const json preview = next_message(*client);
  EXPECT_EQ(preview["method"], "workspace.assistant.preview");
  const json& record = preview["params"];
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
  serve({{"capabilities", {"workspace.v1"}}, {"runtimePlatform", nullptr}});
  auto client = connect();
  ASSERT_TRUE(client->send_text(initialize(1, token_).dump()));
  EXPECT_EQ(next_message(*client)["result"],
            json({{"capabilities", {"workspace.v1"}}, {"syntheticOnly", false}, {"executionMode", "workspace"}}));
  // Without the timing capability the clock is not served.
  ASSERT_TRUE(client->send_text(request(2, "workspace.message-timing.clock").dump()));
  EXPECT_EQ(next_message(*client)["error"]["data"]["code"], "method_unsupported");
}

TEST_F(FakeEngineRpc, MistypedScriptsFailLoudly) {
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
    EXPECT_NE(result.err.find("scenario key"), std::string::npos) << result.err;
  }
}

}  // namespace
}  // namespace tavo
