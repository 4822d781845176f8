/*
 * Turns the scenario's media object into a map of items and later produces their bytes. Files are
 * read in full while loading, so later changes on disk are not seen; items given only by size hold
 * no content and have it computed on request.
 */
#include "workspace/media_scenario.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "base/scenario_keys.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

std::string read_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read media file " + file.string());
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// bad_key has to throw: the code after each check dereferences or converts the value without
// testing it again.
MediaItem load_item(const json& entry, const std::string& where, const std::filesystem::path& base_dir) {
  if (!entry.is_object()) bad_key(where, "an object");
  MediaItem item;
  const auto* type = member(entry, "type");
  if (!type || !type->is_string()) bad_key(where + ".type", "a string");
  item.type = type->get<std::string>();

  const auto* file = member(entry, "file");
  const auto* bytes = member(entry, "bytes");
  const auto* size = member(entry, "size");
  // Each comparison counts as 0 or 1, so giving none of the keys, or more than one, is rejected.
  if ((file != nullptr) + (bytes != nullptr) + (size != nullptr) != 1)
    bad_key(where, "one of \"file\", \"bytes\" or \"size\"");
  if (file) {
    if (!file->is_string()) bad_key(where + ".file", "a string");
    const auto path = base_dir / file->get<std::string>();
    item.bytes = read_file(path);
    item.path = std::filesystem::absolute(path).string();
  } else if (bytes) {
    if (!bytes->is_string()) bad_key(where + ".bytes", "a string");
    item.bytes = bytes->get<std::string>();
  } else {
    if (!size->is_number_unsigned()) bad_key(where + ".size", "an integer of 0 or more");
    item.size = size->get<std::uint64_t>();
  }
  // Keeps size equal to the stored content, since range arithmetic looks at size alone.
  if (item.bytes) item.size = item.bytes->size();

  // Read last so that it overrides the absolute path of a "file" item; the other kinds have a path
  // only if this key is given.
  if (const auto* path = member(entry, "path")) {
    if (!path->is_string()) bad_key(where + ".path", "a string");
    item.path = path->get<std::string>();
  }
  return item;
}

}  // namespace

MediaItems load_media_scenario(const json& doc, const std::filesystem::path& base_dir) {
  MediaItems items;
  const auto* media = member(doc, "media");
  if (!media) return items;
  if (!media->is_object()) bad_key("media", "an object");
  for (const auto& [id, entry] : media->items()) items.emplace(id, load_item(entry, "media." + id, base_dir));
  return items;
}

// Stored bytes are clipped at their end, and substr throws when start lies beyond it; for
// generated items the caller keeps the range within size. Three generated bytes from offset 250
// are 250, 0, 1.
std::string media_bytes(const MediaItem& item, std::uint64_t start, std::uint64_t length) {
  if (item.bytes) return item.bytes->substr(start, length);
  std::string out(length, '\0');
  for (std::uint64_t i = 0; i < length; ++i) out[i] = static_cast<char>((start + i) % 251);
  return out;
}

}  // namespace tavo::fake_engine
