#include "platform/asset_scheme.hpp"

#include <string>

#include "common/mime_types.hpp"

namespace tavo::platform {
namespace {

constexpr const char* resource_root = "/com/quarnel/tavo/web";

void finish(WebKitURISchemeRequest* request, int status, const char* reason, GBytes* body, const char* type) {
  GInputStream* stream = body ? g_memory_input_stream_new_from_bytes(body) : g_memory_input_stream_new();
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, body ? static_cast<gint64>(g_bytes_get_size(body)) : 0);
  webkit_uri_scheme_response_set_status(response, status, reason);
  webkit_uri_scheme_response_set_content_type(response, type);
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  // The header list replaces the response's own, so it carries the type too.
  soup_message_headers_append(headers, "Content-Type", type);
  soup_message_headers_append(headers, "Cache-Control", "no-cache");
  soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
}

void serve_asset(WebKitURISchemeRequest* request, gpointer) {
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  const std::string verb = method ? method : "GET";
  GUri* uri = g_uri_parse(webkit_uri_scheme_request_get_uri(request), G_URI_FLAGS_ENCODED_PATH, nullptr);
  const bool own_host = uri && g_strcmp0(g_uri_get_host(uri), "localhost") == 0;
  const std::string path = uri ? g_uri_get_path(uri) : "";
  if (uri) g_uri_unref(uri);
  if (verb != "GET" && verb != "HEAD") {
    finish(request, 405, "Method Not Allowed", nullptr, "text/plain");
    return;
  }
  GBytes* body = nullptr;
  if (own_host && !path.empty() && path[0] == '/') {
    body = g_resources_lookup_data((resource_root + path).c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr);
  }
  if (!body) {
    finish(request, 404, "Not Found", nullptr, "text/plain");
    return;
  }
  finish(request, 200, "OK", verb == "HEAD" ? nullptr : body, std::string(mime_type_for_path(path)).c_str());
  g_bytes_unref(body);
}

}  // namespace

void register_asset_scheme(WebKitWebContext* context) {
  webkit_web_context_register_uri_scheme(context, "tavo-app", serve_asset, nullptr, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, "tavo-app");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "tavo-app");
}

}  // namespace tavo::platform
