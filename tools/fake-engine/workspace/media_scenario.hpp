#pragma once
// The media items the engine serves, from the scenario's "media" key:
// id -> {"type", one of "file" / "bytes" / "size", optional "path"}.
#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace tavo::fake_engine {

struct MediaItem {
  // Sent as Content-Type exactly as written, so tests can script bad types.
  std::string type;
  // The content, for "file" and "bytes"; "size" items are generated.
  std::optional<std::string> bytes;
  std::uint64_t size = 0;
  // What GET ".../path" answers; none answers 404.
  std::optional<std::string> path;
};

using MediaItems = std::map<std::string, MediaItem>;

// Relative "file" names are read from `base_dir`. Throws std::runtime_error
// for a mistyped key or an unreadable file.
MediaItems load_media_scenario(const nlohmann::json& doc, const std::filesystem::path& base_dir);

// `length` bytes of the item from `start`; a generated item's byte at
// offset i is i % 251, so a misplaced range shows.
std::string media_bytes(const MediaItem& item, std::uint64_t start, std::uint64_t length);

}  // namespace tavo::fake_engine
