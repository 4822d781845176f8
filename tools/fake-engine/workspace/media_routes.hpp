#pragma once
// The engine's media routes under "/workspace-media/<id>": GET and HEAD of
// an item with byte ranges, and GET ".../path" for its file path, behind
// the record's bearer token. Every request is logged.
#include <filesystem>
#include <memory>
#include <string>

#include "base/http_server.hpp"
#include "workspace/media_scenario.hpp"

namespace tavo::fake_engine {

inline constexpr const char* kMediaLogFileName = "fake-engine-media.jsonl";

// An open-ended range ("bytes=N-") gets at most this much per reply, so a
// large video streams within the desktop's bound.
inline constexpr std::uint64_t kOpenRangeCap = 8 * 1024 * 1024;

struct MediaService {
  std::string token;
  MediaItems items;
  std::filesystem::path log_file;
};

Route media_route(std::shared_ptr<const MediaService> service);

}  // namespace tavo::fake_engine
