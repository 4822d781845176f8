#pragma once
// A request of the "tavo-media" scheme and its answer, free of the webview
// so the checks can run anywhere; the platform layer converts both ways.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavo::media {

// Header names as received, in order; a name may repeat.
using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct MediaRequest {
  std::string method;
  std::string uri;
  HttpHeaders headers;
  // Only our own page in window "main" is served, as far as the request
  // tells (see names_another_origin).
  bool from_own_page = false;
};

struct MediaResponse {
  int status = 404;
  HttpHeaders headers;
  std::string body;
};

// The body bound of the scheme: a body of exactly this size still passes.
inline constexpr std::size_t kMediaBodyLimit = 8 * 1024 * 1024;

// 64 hex digits, lower case only.
bool is_media_id(std::string_view text);

// Every byte a horizontal tab or in 0x20-0x7E.
bool is_printable_header_value(std::string_view value);

// The first value of the named header, compared without regard to ASCII case.
const std::string* first_header(const HttpHeaders& headers, std::string_view name);

// Whether the request names an origin other than `own_origin`. A request
// whose answer the page may read (fetch, media loaded with crossorigin)
// names its origin; a plain image or video load names none, whichever
// frame makes it, and the page cannot read its bytes.
bool names_another_origin(const HttpHeaders& headers, std::string_view own_origin);

// The media id a GET or HEAD asks for, from "tavo-media://localhost/<id>"
// or "http(s)://tavo-media.localhost/<id>" without any query.
std::optional<std::string> request_id(std::string_view method, std::string_view uri);

// The request's first Range value when it may be forwarded; a value with
// any other byte is dropped, not refused.
std::optional<std::string> forwarded_range(const HttpHeaders& headers);

// 404, "Cache-Control: no-store" and an empty body.
MediaResponse unavailable();

}  // namespace tavo::media
