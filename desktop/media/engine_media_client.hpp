#pragma once
// Requests to the engine's media routes on loopback, with the remembered
// port and bearer token. Each request has a client of its own.
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "media/media_request.hpp"

namespace tavo::media {

struct EngineReply {
  int status = 0;
  HttpHeaders headers;
  // None when the body went past the caller's limit or could not be read
  // whole; a reply to HEAD has an empty body.
  std::optional<std::string> body;
};

// The longest Range value that is sent at all.
inline constexpr std::size_t kMaxRangeLength = 100;

// How long one request may take in all (10 s); tests shorten it.
std::chrono::milliseconds media_request_timeout();
void set_media_request_timeout(std::chrono::milliseconds total);

// Sends `method` ("GET" or "HEAD") for "/workspace-media/<id><suffix>" and
// reads the body up to `body_limit` bytes. A body announced larger than the
// limit is not read. None when no engine is remembered, the id or range is
// unusable, or the engine cannot be reached in time; any status is a reply.
std::optional<EngineReply> fetch(std::string_view id, std::string_view suffix, std::string_view method,
                                 const std::optional<std::string>& range, std::size_t body_limit);

}  // namespace tavo::media
