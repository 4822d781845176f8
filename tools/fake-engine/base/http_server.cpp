/*
 * Serves a route table with libsoup on IPv4 loopback. The constructor registers every route with
 * its own address as user data, and dispatch casts that back to reach the handler. listen opens
 * the socket, but requests are handled only while the GLib main loop runs.
 */
#include "base/http_server.hpp"

#include <stdexcept>
#include <string>

namespace tavo::fake_engine {
namespace {

void dispatch(SoupServer*, SoupServerMessage* msg, const char* path, GHashTable*, gpointer user_data) {
  static_cast<const Route*>(user_data)->handler(msg, path);
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(std::vector<Route> routes) : server_(soup_server_new(nullptr, nullptr)) {
  for (auto& route : routes) {
    routes_.push_back(std::make_unique<Route>(std::move(route)));
    soup_server_add_handler(server_, routes_.back()->prefix.c_str(), dispatch, routes_.back().get(), nullptr);
  }
}

LoopbackHttpServer::~LoopbackHttpServer() {
  // Stops listening and closes connections while the routes still exist; routes_ is destroyed only
  // after this body.
  soup_server_disconnect(server_);
  g_object_unref(server_);
}

std::uint16_t LoopbackHttpServer::listen(std::uint16_t port) {
  GInetAddress* loopback = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
  GSocketAddress* address = g_inet_socket_address_new(loopback, port);
  GError* error = nullptr;
  const gboolean listening = soup_server_listen(server_, address, static_cast<SoupServerListenOptions>(0), &error);
  g_object_unref(address);
  g_object_unref(loopback);
  if (!listening) {
    const std::string message = error ? error->message : "unknown error";
    g_clear_error(&error);
    throw std::runtime_error("cannot listen on 127.0.0.1: " + message);
  }

  GSList* uris = soup_server_get_uris(server_);
  // With port 0 the real port is known only now, so it is read back from the listening address.
  // The -1 for an empty list fails the range check below, which also makes the narrowing cast
  // lossless.
  const int bound = uris ? g_uri_get_port(static_cast<GUri*>(uris->data)) : -1;
  g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
  if (bound <= 0 || bound > 65535) throw std::runtime_error("cannot read the bound port");
  return static_cast<std::uint16_t>(bound);
}

}  // namespace tavo::fake_engine
