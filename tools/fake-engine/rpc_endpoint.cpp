#include "rpc_endpoint.hpp"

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

RpcEndpoint::RpcEndpoint(SoupServer* server, RpcContext context, std::filesystem::path frame_log)
    : server_(server), context_(std::move(context)), frame_log_(std::move(frame_log)) {
  context_.broadcast = [this](const nlohmann::json& message) {
    for (const auto& [number, session] : sessions_) session->notify(message);
  };
  soup_server_add_handler(server_, kPath, plain_request, nullptr, nullptr);
  // Any origin and no subprotocol: the desktop's page connects without one.
  soup_server_add_websocket_handler(server_, kPath, nullptr, nullptr, on_socket, this, nullptr);
}

RpcEndpoint::~RpcEndpoint() {
  soup_server_remove_handler(server_, kPath);
  sessions_.clear();
}

void RpcEndpoint::on_socket(SoupServer*, SoupServerMessage*, const char*, SoupWebsocketConnection* connection,
                            gpointer data) {
  auto* self = static_cast<RpcEndpoint*>(data);
  const int number = ++self->sockets_opened_;
  auto session = std::make_shared<RpcSession>(connection, number, self->context_, self->frame_log_,
                                              [self](int closed) { self->sessions_.erase(closed); });
  self->sessions_[number] = session;
  session->start();
}

}  // namespace tavo::fake_engine
