/*
 * Answers page requests for the app's own scheme from resources built into the program.
 * serve_asset checks the method first, then host and path, and each outcome goes through finish,
 * so errors carry the same headers as assets.
 */
#include "platform/asset_scheme.hpp"

#include <string>

#include "common/mime_types.hpp"
#include "platform/scheme_response.hpp"

namespace tavo::platform {
namespace {

constexpr const char* resource_root = "/com/quarnel/tavo/web";

void finish(WebKitURISchemeRequest* request, unsigned status, GBytes* body, const std::string& type) {
  finish_scheme_request(request, status,
                        {{"Content-Type", type}, {"Cache-Control", "no-cache"}, {"X-Content-Type-Options", "nosniff"}},
                        body);
}

void serve_asset(WebKitURISchemeRequest* request, gpointer) {
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  const std::string verb = method ? method : "GET";
  // The path stays percent-encoded, so an encoded slash is not turned into a separator before the
  // lookup. An address that does not parse leaves uri null and ends as a 404.
  g_autoptr(GUri) uri = g_uri_parse(webkit_uri_scheme_request_get_uri(request), G_URI_FLAGS_ENCODED_PATH, nullptr);
  const bool own_host = uri && g_strcmp0(g_uri_get_host(uri), "localhost") == 0;
  const std::string path = uri ? g_uri_get_path(uri) : "";
  if (verb != "GET" && verb != "HEAD") return finish(request, 405, nullptr, "text/plain");
  g_autoptr(GBytes) body = nullptr;
  if (own_host && !path.empty() && path[0] == '/') {
    // The query is not part of path, so "/app.js?v=2" looks up resource_root + "/app.js".
    body = g_resources_lookup_data((resource_root + path).c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr);
  }
  if (!body) return finish(request, 404, nullptr, "text/plain");
  // HEAD gets the status and type that GET would, without the body.
  finish(request, 200, verb == "HEAD" ? nullptr : body, std::string(mime_type_for_path(path)));
}

}  // namespace

void register_asset_scheme(WebKitWebContext* context) {
  webkit_web_context_register_uri_scheme(context, "tavo-app", serve_asset, nullptr, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, "tavo-app");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "tavo-app");
}

}  // namespace tavo::platform
