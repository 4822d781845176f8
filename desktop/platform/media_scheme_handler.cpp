#include "platform/media_scheme_handler.hpp"

#include <memory>

#include "media/media_scheme.hpp"
#include "platform/owned_bytes.hpp"
#include "platform/scheme_response.hpp"
#include "platform/webview_window.hpp"

namespace tavo::platform {
namespace {

struct SchemeHost {
  Runtime& runtime;
  WebviewLabel label_of;
};

struct PendingAnswer {
  WebKitURISchemeRequest* request;
  media::MediaResponse response;
};

media::HttpHeaders request_headers(WebKitURISchemeRequest* request) {
  media::HttpHeaders headers;
  SoupMessageHeaders* soup = webkit_uri_scheme_request_get_http_headers(request);
  if (!soup) return headers;
  SoupMessageHeadersIter it;
  soup_message_headers_iter_init(&it, soup);
  const char* name = nullptr;
  const char* value = nullptr;
  while (soup_message_headers_iter_next(&it, &name, &value)) headers.emplace_back(name, value);
  return headers;
}

gboolean finish_on_main(gpointer data) {
  std::unique_ptr<PendingAnswer> answer(static_cast<PendingAnswer*>(data));
  auto& r = answer->response;
  // The body read from the engine goes to WebKit as it is, up to 8 MiB not copied again.
  g_autoptr(GBytes) body = bytes_taking(std::move(r.body));
  finish_scheme_request(answer->request, static_cast<unsigned>(r.status), r.headers, body);
  g_object_unref(answer->request);
  return G_SOURCE_REMOVE;
}

void serve(WebKitURISchemeRequest* request, gpointer data) {
  auto* host = static_cast<SchemeHost*>(data);
  media::MediaRequest media;
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  media.method = method ? method : "GET";
  media.uri = webkit_uri_scheme_request_get_uri(request);
  media.headers = request_headers(request);
  // WebKit tells the webview but not the frame: a frame of another origin
  // inside "main" is known only by the origin its readable requests name.
  WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request);
  media.from_own_page =
      view && host->label_of(view) == "main" && !media::names_another_origin(media.headers, app_origin);
  g_object_ref(request);
  host->runtime.spawn_blocking([request, media = std::move(media)] {
    g_main_context_invoke(nullptr, finish_on_main, new PendingAnswer{request, media::serve_media_request(media)});
  });
}

}  // namespace

void register_media_scheme(WebKitWebContext* context, Runtime& runtime, WebviewLabel label_of) {
  // Lives as long as the web context, which lives as long as the process.
  auto* host = new SchemeHost{runtime, std::move(label_of)};
  webkit_web_context_register_uri_scheme(context, "tavo-media", serve, host,
                                         [](gpointer p) { delete static_cast<SchemeHost*>(p); });
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, "tavo-media");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "tavo-media");
}

}  // namespace tavo::platform
