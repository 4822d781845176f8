/*
 * Answers a page's media request by asking the engine and passing on a narrowed copy of its reply.
 * serve_media_request turns away foreign pages first, then response() parses the id, fetches, and
 * checks status and type before it builds the answer. A failed check yields the same 404, whatever
 * the cause.
 */
#include "media/media_scheme.hpp"

#include <algorithm>
#include <array>

#include "media/engine_media_client.hpp"

namespace tavo::media {
namespace {

// What a response builder takes as a header value: no control byte but tab.
bool is_sendable_header_value(std::string_view value) {
  return std::all_of(value.begin(), value.end(), [](char c) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and would be
    // refused here.
    const auto byte = static_cast<unsigned char>(c);
    return byte == '\t' || (byte >= 0x20 && byte != 0x7f);
  });
}

MediaResponse response(const MediaRequest& request) {
  const auto id = request_id(request.method, request.uri);
  if (!id) return unavailable();
  auto reply = fetch(*id, "", request.method, forwarded_range(request.headers), kMediaBodyLimit);
  if (!reply) return unavailable();
  if (reply->status != 200 && reply->status != 206) return unavailable();
  const std::string* type = first_header(reply->headers, "Content-Type");
  // The type is matched whole, so "image/png; charset=x" is refused.
  if (type == nullptr || !is_printable_header_value(*type) || !is_served_media_type(*type)) return unavailable();

  MediaResponse answer;
  answer.status = reply->status;
  answer.headers = {
      {"Cache-Control", "no-store"}, {"X-Content-Type-Options", "nosniff"}, {"Access-Control-Allow-Origin", "*"}};
  // Engine headers outside these four are dropped; an absent one is skipped, but an unsendable one
  // refuses the whole answer.
  for (const char* name : {"Content-Type", "Content-Length", "Content-Range", "Accept-Ranges"}) {
    const std::string* value = first_header(reply->headers, name);
    if (value == nullptr) continue;
    if (!is_sendable_header_value(*value)) return unavailable();
    answer.headers.emplace_back(name, *value);
  }
  if (!reply->body) return unavailable();
  answer.body = std::move(*reply->body);
  return answer;
}

}  // namespace

bool is_served_media_type(std::string_view content_type) {
  static constexpr std::array<std::string_view, 7> types = {"image/png",  "image/gif",  "video/mp4",      "image/jpeg",
                                                            "image/webp", "video/webm", "video/quicktime"};
  return std::find(types.begin(), types.end(), content_type) != types.end();
}

MediaResponse serve_media_request(const MediaRequest& request) {
  if (!request.from_own_page) return MediaResponse{404, {}, {}};
  return response(request);
}

}  // namespace tavo::media
