#pragma once
// One WebSocket from the desktop: JSON-RPC requests in, answers and
// notifications out, shaped by the scenario's method scripts.
#include <libsoup/soup.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "jsonrpc/method_scripts.hpp"
#include "jsonrpc/rpc_protocol.hpp"

namespace tavo::fake_engine {

// What every socket of one endpoint shares.
struct RpcServing {
  RpcProtocol& protocol;
  const RpcScripts& scripts;
  std::filesystem::path frame_log;
  // How often each scripted method has been called, for scripts limited by "times".
  std::map<std::string, int> script_uses{};
};

class RpcSession : public RpcPeer, public std::enable_shared_from_this<RpcSession> {
 public:
  // `number` counts the sockets of this run from 1. `on_closed` runs once
  // the socket has closed; it may destroy the session.
  RpcSession(SoupWebsocketConnection* connection, int number, RpcServing& serving,
             std::function<void(int number)> on_closed);
  ~RpcSession() override;
  RpcSession(const RpcSession&) = delete;
  RpcSession& operator=(const RpcSession&) = delete;

  // Listens to the socket and schedules the notifications due after it opened.
  void start();
  // Sends a notification of the engine's own, once the handshake has succeeded.
  void notify(const nlohmann::json& message);
  void send(const nlohmann::json& message) override { send_text(message.dump()); }
  RpcSink sink() override;
  void close(SoupWebsocketCloseCode code, const char* reason);

 private:
  static void on_message(SoupWebsocketConnection*, gint type, GBytes* message, gpointer self);
  static void on_closed(SoupWebsocketConnection*, gpointer self);

  void receive(bool binary, std::string_view payload);
  void handle_call(const nlohmann::json& id, const std::string& method, const nlohmann::json& params);
  // `performed` is the answer of a script that already did the method's work.
  void deliver(const nlohmann::json& id, const std::string& method, const nlohmann::json& params,
               const MethodScript& script, const std::optional<nlohmann::json>& performed);
  // The response's "result" or "error" member; sets `close_after` when the
  // socket must close once it is sent.
  nlohmann::json outcome(const std::string& method, const nlohmann::json& params, const MethodScript& script,
                         bool& close_after);
  void send_answer(const std::string& text, bool hold);
  void send_text(const std::string& text);
  void push_later(const ScriptedNotification& notification);
  // Runs `action` after `delay_ms` unless the session is gone by then.
  void later(int delay_ms, std::function<void(RpcSession&)> action);

  SoupWebsocketConnection* connection_;
  int number_;
  RpcServing& serving_;
  std::function<void(int)> on_closed_;
  gulong message_handler_ = 0;
  gulong closed_handler_ = 0;
  bool authenticated_ = false;
  std::vector<std::string> held_answers_;
};

}  // namespace tavo::fake_engine
