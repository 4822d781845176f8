#pragma once
// The fake engine's older generation, `tavo serve --port 0`, run in a
// private home: its record there, and sockets that speak its JSON-RPC.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/rpc_test_client.hpp"
#include "support/background_child.hpp"
#include "support/fake_engine_dir.hpp"
#include "support/read_files.hpp"

namespace tavo::engine {

class FakeLegacyEngine : public ::testing::Test, protected test::FakeEngineDir {
 protected:
  void SetUp() override {
    ASSERT_TRUE(prepare()) << test::built_fake_engine();
    std::filesystem::create_directory(home());
  }

  std::filesystem::path home() const { return path() / "home"; }
  std::filesystem::path record_file() const { return home() / ".tavo" / "serve.json"; }

  std::unique_ptr<test::BackgroundChild> serve_legacy() const {
    auto child = std::make_unique<test::BackgroundChild>(
        engine().string(), std::vector<std::string>{"tavo", "serve", "--port", "0"},
        std::vector<std::string>{"HOME=" + home().string()});
    EXPECT_TRUE(child->started());
    return child;
  }

  nlohmann::json recorded_pid() const {
    const nlohmann::json record = test::read_json(record_file());
    return record.is_object() ? record.value("pid", nlohmann::json()) : nlohmann::json();
  }

  // The record once it names `pid`; discarded JSON when it never does.
  nlohmann::json wait_for_record_of(pid_t pid) const {
    test::wait_until([&] { return recorded_pid() == pid; }, 10000);
    return test::read_json(record_file());
  }
};

// A running engine of the older generation and sockets to it.
class FakeLegacyRpc : public FakeLegacyEngine {
 protected:
  // Writes the scenario, starts the engine and reads its port and token.
  void start(const nlohmann::json& scenario = nlohmann::json::object()) {
    write_scenario(scenario);
    child_ = serve_legacy();
    const nlohmann::json record = wait_for_record_of(child_->pid());
    ASSERT_TRUE(record.is_object()) << "no discovery record";
    port_ = record["port"].get<int>();
    token_ = record["token"].get<std::string>();
  }

  // Stops the engine with SIGTERM, as the desktop retires it.
  void stop() {
    child_->signal(SIGTERM);
    EXPECT_EQ(child_->wait_exit(5000), 0);
  }

  std::unique_ptr<test::RpcTestClient> connect() {
    auto client = std::make_unique<test::RpcTestClient>();
    EXPECT_EQ(client->open(port_), "");
    return client;
  }

  static nlohmann::json request(int id, const std::string& method,
                                const nlohmann::json& params = nlohmann::json::object()) {
    return {{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}};
  }

  nlohmann::json hello(int id = 1) const {
    return request(id, "initialize",
                   {{"token", token_},
                    {"capabilities",
                     {{"client", "tavo-desktop"}, {"protocolVersion", 1}, {"features", nlohmann::json::array()}}}});
  }

  // The answer to request `id`; the notifications that came first are
  // added to `notes`.
  static nlohmann::json answer(test::RpcTestClient& client, int id, std::vector<nlohmann::json>* notes = nullptr) {
    for (;;) {
      const auto message = client.next();
      if (!message) return nlohmann::json(nlohmann::json::value_t::discarded);
      if (message->value("id", nlohmann::json()) == id) return *message;
      if (notes && message->contains("method")) notes->push_back(*message);
    }
  }

  nlohmann::json call(test::RpcTestClient& client, int id, const std::string& method,
                      const nlohmann::json& params = nlohmann::json::object(),
                      std::vector<nlohmann::json>* notes = nullptr) {
    EXPECT_TRUE(client.send_json(request(id, method, params)));
    return answer(client, id, notes);
  }

  // A socket past the handshake, with the handshake's result.
  std::unique_ptr<test::RpcTestClient> connect_initialized(nlohmann::json* result = nullptr) {
    auto client = connect();
    EXPECT_TRUE(client->send_json(hello()));
    const nlohmann::json reply = answer(*client, 1);
    EXPECT_TRUE(reply.contains("result")) << reply;
    if (result) *result = reply.value("result", nlohmann::json());
    return client;
  }

  pid_t pid() const { return child_->pid(); }
  test::BackgroundChild& child() { return *child_; }

  int port_ = 0;
  std::string token_;

 private:
  std::unique_ptr<test::BackgroundChild> child_;
};

}  // namespace tavo::engine
