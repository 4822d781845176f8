#pragma once
// The JSON-RPC WebSocket endpoint at "/" on the engine's HTTP server.
#include <libsoup/soup.h>

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "jsonrpc/method_scripts.hpp"
#include "jsonrpc/rpc_protocol.hpp"
#include "jsonrpc/rpc_session.hpp"

namespace tavo::fake_engine {

class RpcEndpoint {
 public:
  // `server`, `protocol` and `scripts` must outlive the endpoint. Every
  // received frame is appended to `frame_log`.
  RpcEndpoint(SoupServer* server, RpcProtocol& protocol, const RpcScripts& scripts, std::filesystem::path frame_log);
  ~RpcEndpoint();
  RpcEndpoint(const RpcEndpoint&) = delete;
  RpcEndpoint& operator=(const RpcEndpoint&) = delete;

  // Sends `message` to every socket that has completed the handshake.
  void broadcast(const nlohmann::json& message);
  // Starts closing every open socket.
  void close_all();
  // Sockets not yet closed.
  std::size_t open_sockets() const { return sessions_.size(); }

 private:
  static void on_socket(SoupServer*, SoupServerMessage*, const char* path, SoupWebsocketConnection* connection,
                        gpointer self);

  SoupServer* server_;
  RpcServing serving_;
  int sockets_opened_ = 0;
  std::map<int, std::shared_ptr<RpcSession>> sessions_;
};

}  // namespace tavo::fake_engine
