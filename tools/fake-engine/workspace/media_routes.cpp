/*
 * Serves media items over HTTP with bearer authorization, byte ranges and a JSON log. A request
 * enters the handler built at the end, which has answer() check the token, split the path and pick
 * the item; serve_path or serve_item then fills in headers and body. Those functions return a
 * status instead of setting it, so the handler can send and log the same number.
 */
#include "workspace/media_routes.hpp"
#include "base/json_lines.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>

namespace tavo::fake_engine {
namespace {

constexpr std::string_view kPrefix = "/workspace-media/";

struct ByteRange {
  std::uint64_t start = 0;
  std::uint64_t end = 0;  // inclusive
};

// Accepts only digits, and only if they make up the whole text: "12x", "+5", "" and a value too
// big for 64 bits give nullopt, which makes parse_range ignore the header.
std::optional<std::uint64_t> number(std::string_view text) {
  std::uint64_t value = 0;
  if (text.empty()) return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The range argument of parse_range is filled in only for Part; on the other outcomes it keeps its
// old value.
enum class RangeOutcome { Whole, Part, Unsatisfiable };

// One range of "bytes=a-b", "bytes=a-" or "bytes=-n"; anything else is
// ignored and the whole item is sent.
RangeOutcome parse_range(std::string_view header, std::uint64_t size, ByteRange& range) {
  if (header.substr(0, 6) != "bytes=") return RangeOutcome::Whole;
  const std::string_view wanted = header.substr(6);
  const auto dash = wanted.find('-');
  // A comma means several ranges, which are answered with the whole item rather than a multipart
  // reply.
  if (dash == std::string_view::npos || wanted.find(',') != std::string_view::npos) return RangeOutcome::Whole;
  const auto first = wanted.substr(0, dash), last = wanted.substr(dash + 1);
  if (first.empty()) {
    const auto suffix = number(last);
    if (!suffix) return RangeOutcome::Whole;
    if (*suffix == 0 || size == 0) return RangeOutcome::Unsatisfiable;
    // With size 10, "bytes=-3" gives 7 to 9, and "bytes=-50" is clipped to 0 to 9. The zero check
    // above keeps size - 1 from wrapping around.
    range = {size - std::min(*suffix, size), size - 1};
    return RangeOutcome::Part;
  }
  const auto start = number(first);
  if (!start) return RangeOutcome::Whole;
  // This also catches an empty item, so size - 1 below cannot wrap. With size 10, a start of 10 is
  // already past the last byte.
  if (*start >= size) return RangeOutcome::Unsatisfiable;
  if (last.empty()) {
    // For a 10 MiB item, "bytes=0-" ends at 8388607, which is exactly 8 MiB; a client needs
    // another request from 8388608 for the rest.
    range = {*start, std::min(size - 1, *start + kOpenRangeCap - 1)};
    return RangeOutcome::Part;
  }
  const auto end = number(last);
  // An end before the start makes the header invalid, so it is ignored. An end past the item is
  // clipped instead: "bytes=5-100" of 10 bytes gives 5 to 9.
  if (!end || *end < *start) return RangeOutcome::Whole;
  range = {*start, std::min(*end, size - 1)};
  return RangeOutcome::Part;
}

std::optional<std::string> request_header(SoupServerMessage* msg, const char* name) {
  const char* value = soup_message_headers_get_one(soup_server_message_get_request_headers(msg), name);
  if (!value) return std::nullopt;
  return std::string(value);
}

// Appends one object per request. ordered_json keeps the keys in the order written here, and an
// absent header is logged as null, distinct from an empty one.
void append_media_log(const std::filesystem::path& log_file, SoupServerMessage* msg, const std::string& path,
                      int status) {
  const auto header_or_null = [&](const char* name) -> nlohmann::json {
    const auto value = request_header(msg, name);
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
  };
  nlohmann::ordered_json line;
  line["pid"] = getpid();
  line["method"] = soup_server_message_get_method(msg);
  line["path"] = path;
  line["range"] = header_or_null("Range");
  line["authorization"] = header_or_null("Authorization");
  line["status"] = status;
  append_json_line(log_file, line);
}

// The body and its type, with the type exactly as the scenario wrote it.
void set_body(SoupServerMessage* msg, const std::string& type, const std::string& bytes) {
  // Callers pass temporaries that are gone once they return, hence SOUP_MEMORY_COPY.
  soup_server_message_set_response(msg, type.c_str(), SOUP_MEMORY_COPY, bytes.data(), bytes.size());
  soup_message_headers_replace(soup_server_message_get_response_headers(msg), "Content-Type", type.c_str());
}

// answer() calls this before its own method check, so HEAD is refused here along with the other
// methods.
int serve_path(SoupServerMessage* msg, bool get, const MediaItem& item) {
  if (!get) return SOUP_STATUS_METHOD_NOT_ALLOWED;
  if (!item.path) return SOUP_STATUS_NOT_FOUND;
  set_body(msg, "application/json", nlohmann::json{{"path", *item.path}}.dump());
  return SOUP_STATUS_OK;
}

int serve_item(SoupServerMessage* msg, bool get, const MediaItem& item) {
  auto* headers = soup_server_message_get_response_headers(msg);
  soup_message_headers_replace(headers, "Accept-Ranges", "bytes");
  // HEAD has no body to take a length from, so type and length are set by hand. It ignores Range
  // and reports the full size with 200.
  if (!get) {
    soup_message_headers_replace(headers, "Content-Type", item.type.c_str());
    soup_message_headers_set_content_length(headers, static_cast<goffset>(item.size));
    return SOUP_STATUS_OK;
  }
  ByteRange range;
  switch (parse_range(request_header(msg, "Range").value_or(""), item.size, range)) {
    case RangeOutcome::Whole:
      set_body(msg, item.type, media_bytes(item, 0, item.size));
      return SOUP_STATUS_OK;
    case RangeOutcome::Unsatisfiable:
      soup_message_headers_replace(headers, "Content-Range", ("bytes */" + std::to_string(item.size)).c_str());
      return SOUP_STATUS_REQUESTED_RANGE_NOT_SATISFIABLE;
    case RangeOutcome::Part:
      break;
  }
  // The end is inclusive, hence the + 1: 7 to 9 is 3 bytes, and for a 10-byte item Content-Range
  // reads "bytes 7-9/10".
  set_body(msg, item.type, media_bytes(item, range.start, range.end - range.start + 1));
  const std::string content_range =
      "bytes " + std::to_string(range.start) + "-" + std::to_string(range.end) + "/" + std::to_string(item.size);
  soup_message_headers_replace(headers, "Content-Range", content_range.c_str());
  return SOUP_STATUS_PARTIAL_CONTENT;
}

int answer(const MediaService& service, SoupServerMessage* msg, const std::string& path) {
  // The token comes first, so an unknown id without it gets 401, not 404. A missing header is an
  // empty optional, which compares unequal to any string.
  if (request_header(msg, "Authorization") != "Bearer " + service.token) return SOUP_STATUS_UNAUTHORIZED;
  if (path.compare(0, kPrefix.size(), kPrefix) != 0) return SOUP_STATUS_NOT_FOUND;
  const std::string rest = path.substr(kPrefix.size());
  const auto slash = rest.find('/');
  // "a1/path" splits into id "a1" and suffix "/path". Without a slash, npos makes substr take
  // everything and the suffix stays empty; "a1/" leaves "/", which ends in 404.
  const std::string id = rest.substr(0, slash);
  const std::string suffix = slash == std::string::npos ? "" : rest.substr(slash);
  const auto item = service.items.find(id);
  if (item == service.items.end()) return SOUP_STATUS_NOT_FOUND;

  const char* method = soup_server_message_get_method(msg);
  const bool get = std::strcmp(method, SOUP_METHOD_GET) == 0;
  const bool head = std::strcmp(method, SOUP_METHOD_HEAD) == 0;
  if (suffix == "/path") return serve_path(msg, get, item->second);
  if (!suffix.empty()) return SOUP_STATUS_NOT_FOUND;
  if (!get && !head) return SOUP_STATUS_METHOD_NOT_ALLOWED;
  return serve_item(msg, get, item->second);
}

}  // namespace

Route media_route(std::shared_ptr<const MediaService> service) {
  // The captured shared_ptr keeps the service alive as long as the route. Logging comes last
  // because it needs the final status.
  return {"/workspace-media", [service](SoupServerMessage* msg, const std::string& path) {
            const int status = answer(*service, msg, path);
            soup_server_message_set_status(msg, static_cast<guint>(status), nullptr);
            append_media_log(service->log_file, msg, path, status);
          }};
}

}  // namespace tavo::fake_engine
