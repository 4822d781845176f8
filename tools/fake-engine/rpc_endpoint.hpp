#pragma once
// The JSON-RPC WebSocket endpoint at "/" on the engine's HTTP server.
#include <libsoup/soup.h>

#include <filesystem>
#include <map>
#include <memory>

#include "rpc_methods.hpp"
#include "rpc_session.hpp"

namespace tavo::fake_engine {

class RpcEndpoint {
 public:
  // `server` must outlive the endpoint. Every received frame is appended to
  // `frame_log`.
  RpcEndpoint(SoupServer* server, RpcContext context, std::filesystem::path frame_log);
  ~RpcEndpoint();
  RpcEndpoint(const RpcEndpoint&) = delete;
  RpcEndpoint& operator=(const RpcEndpoint&) = delete;

 private:
  static void on_socket(SoupServer*, SoupServerMessage*, const char* path, SoupWebsocketConnection* connection,
                        gpointer self);

  SoupServer* server_;
  RpcContext context_;
  std::filesystem::path frame_log_;
  int sockets_opened_ = 0;
  std::map<int, std::shared_ptr<RpcSession>> sessions_;
};

}  // namespace tavo::fake_engine
