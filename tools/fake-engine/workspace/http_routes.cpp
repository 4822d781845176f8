/*
 * Builds the table of plain HTTP routes: a health probe that answers "ok", and the media route,
 * which takes shared ownership of the service handed in.
 */
#include "workspace/http_routes.hpp"

#include <cstring>

#include "workspace/media_routes.hpp"

namespace tavo::fake_engine {
namespace {

// Routes are matched by prefix, so a longer path can arrive here; only the exact "/health" passes.
// The path is checked before the method, so POST "/health" gets 405.
void health(SoupServerMessage* msg, const std::string& path) {
  if (path != "/health") {
    soup_server_message_set_status(msg, SOUP_STATUS_NOT_FOUND, nullptr);
    return;
  }
  if (std::strcmp(soup_server_message_get_method(msg), SOUP_METHOD_GET) != 0) {
    soup_server_message_set_status(msg, SOUP_STATUS_METHOD_NOT_ALLOWED, nullptr);
    return;
  }
  soup_server_message_set_response(msg, "text/plain", SOUP_MEMORY_STATIC, "ok", 2);
  soup_server_message_set_status(msg, SOUP_STATUS_OK, nullptr);
}

}  // namespace

std::vector<Route> http_routes(std::shared_ptr<const MediaService> media) {
  return {
      {"/health", health},
      media_route(std::move(media)),
  };
}

}  // namespace tavo::fake_engine
