/*
 * Wraps the body in a memory stream, builds a WebKit response with its status and headers around
 * it, and finishes the request with that.
 */
#include "platform/scheme_response.hpp"

namespace tavo::platform {

void finish_scheme_request(WebKitURISchemeRequest* request, unsigned status, const SchemeHeaders& headers,
                           GBytes* body) {
  // The stream holds its own reference to the bytes, so the caller still owns `body`. Without a
  // body the length is 0, not -1, which would mean unknown.
  g_autoptr(GInputStream) stream = body ? g_memory_input_stream_new_from_bytes(body) : g_memory_input_stream_new();
  g_autoptr(WebKitURISchemeResponse) response =
      webkit_uri_scheme_response_new(stream, body ? static_cast<gint64>(g_bytes_get_size(body)) : 0);
  webkit_uri_scheme_response_set_status(response, status, nullptr);
  // The header list replaces the response's own, so it carries the type too.
  SoupMessageHeaders* list = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& [name, value] : headers) {
    soup_message_headers_append(list, name.c_str(), value.c_str());
    if (g_ascii_strcasecmp(name.c_str(), "Content-Type") == 0) {
      webkit_uri_scheme_response_set_content_type(response, value.c_str());
    }
  }
  webkit_uri_scheme_response_set_http_headers(response, list);  // takes the list
  webkit_uri_scheme_request_finish_with_response(request, response);
}

}  // namespace tavo::platform
