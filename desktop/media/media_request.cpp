/*
 * Turns the raw text of a media request into a checked item id and picks out the headers that
 * matter. request_id narrows method, scheme, authority and path in turn and ends at is_media_id,
 * so a caller holds either 64 lower-case hex digits or nothing. The header helpers share one
 * case-blind name comparison. Nothing here keeps state.
 */
#include "media/media_request.hpp"

#include <algorithm>

namespace tavo::media {
namespace {

bool is_lower_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_ascii_case_blind(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return ascii_lower(x) == ascii_lower(y); });
}

bool served_origin(std::string_view scheme, std::string_view authority) {
  if (scheme == "tavo-media") return authority == "localhost";
  if (scheme == "http" || scheme == "https") return authority == "tavo-media.localhost";
  return false;
}

}  // namespace

bool is_media_id(std::string_view text) {
  return text.size() == 64 && std::all_of(text.begin(), text.end(), is_lower_hex);
}

bool is_printable_header_value(std::string_view value) {
  // An empty value passes, since there is no byte to fail.
  return std::all_of(value.begin(), value.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte == '\t' || (byte >= 0x20 && byte <= 0x7e);
  });
}

// The pointer leads into `headers`, so it is good while that list lives unchanged.
const std::string* first_header(const HttpHeaders& headers, std::string_view name) {
  for (const auto& [key, value] : headers) {
    if (same_ascii_case_blind(key, name)) return &value;
  }
  return nullptr;
}

bool names_another_origin(const HttpHeaders& headers, std::string_view own_origin) {
  for (const auto& [key, value] : headers) {
    // Looks at repeated Origin headers too, so a matching first one cannot hide a different second
    // one.
    if (same_ascii_case_blind(key, "Origin") && value != own_origin) return true;
  }
  return false;
}

std::optional<std::string> request_id(std::string_view method, std::string_view uri) {
  if (method != "GET" && method != "HEAD") return std::nullopt;
  // Runs before the fragment is cut, so a "?" inside a fragment refuses the request as well.
  if (uri.find('?') != std::string_view::npos) return std::nullopt;
  // A fragment never names a different resource; browsers do not send it.
  uri = uri.substr(0, uri.find('#'));

  const auto colon = uri.find(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  const std::string_view scheme = uri.substr(0, colon);
  std::string_view rest = uri.substr(colon + 1);
  if (rest.substr(0, 2) != "//") return std::nullopt;
  rest.remove_prefix(2);
  const auto slash = rest.find('/');
  const std::string_view authority = rest.substr(0, slash);
  if (!served_origin(scheme, authority)) return std::nullopt;
  if (slash == std::string_view::npos) return std::nullopt;

  const std::string_view path = rest.substr(slash);
  // 65 is the slash plus 64 digits, so a trailing slash or a second path segment fails on length.
  if (path.size() != 65 || !is_media_id(path.substr(1))) return std::nullopt;
  return std::string(path.substr(1));
}

std::optional<std::string> forwarded_range(const HttpHeaders& headers) {
  const std::string* range = first_header(headers, "Range");
  if (range == nullptr || !is_printable_header_value(*range)) return std::nullopt;
  return *range;
}

MediaResponse unavailable() { return MediaResponse{404, {{"Cache-Control", "no-store"}}, {}}; }

}  // namespace tavo::media
