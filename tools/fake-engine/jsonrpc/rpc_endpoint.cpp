#include "jsonrpc/rpc_endpoint.hpp"

namespace tavo::fake_engine {

namespace {

constexpr const char* kPath = "/";

// Without this, every unknown path would fall to the WebSocket handler,
// which answers 400 to a plain request; those keep their 404.
void plain_request(SoupServer*, SoupServerMessage* msg, const char*, GHashTable*, gpointer) {
  if (!soup_message_headers_header_contains(soup_server_message_get_request_headers(msg), "Upgrade", "websocket")) {
    soup_server_message_set_status(msg, SOUP_STATUS_NOT_FOUND, nullptr);
  }
}

}  // namespace

RpcEndpoint::RpcEndpoint(SoupServer* server, RpcProtocol& protocol, const RpcScripts& scripts,
                         std::filesystem::path frame_log)
    : server_(server), serving_{protocol, scripts, std::move(frame_log)} {
  soup_server_add_handler(server_, kPath, plain_request, nullptr, nullptr);
  // Any origin and no subprotocol: the desktop's page connects without one.
  soup_server_add_websocket_handler(server_, kPath, nullptr, nullptr, on_socket, this, nullptr);
}

RpcEndpoint::~RpcEndpoint() {
  soup_server_remove_handler(server_, kPath);
  sessions_.clear();
}

void RpcEndpoint::broadcast(const nlohmann::json& message) {
  for (const auto& [number, session] : sessions_) session->notify(message);
}

void RpcEndpoint::close_all() {
  // Closing may end a session at once and with it its entry.
  const auto open = sessions_;
  for (const auto& [number, session] : open) session->close(SOUP_WEBSOCKET_CLOSE_GOING_AWAY, "shutting down");
}

void RpcEndpoint::on_socket(SoupServer*, SoupServerMessage*, const char*, SoupWebsocketConnection* connection,
                            gpointer data) {
  auto* self = static_cast<RpcEndpoint*>(data);
  const int number = ++self->sockets_opened_;
  auto session = std::make_shared<RpcSession>(connection, number, self->serving_,
                                              [self](int closed) { self->sessions_.erase(closed); });
  self->sessions_[number] = session;
  session->start();
}

}  // namespace tavo::fake_engine
