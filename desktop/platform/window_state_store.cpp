/*
 * Reads and writes the per-label window states as one JSON object. Loading never reports an error:
 * it yields whatever entries pass the checks, possibly none, while saving passes the first failure
 * back to its caller.
 */
#include "platform/window_state_store.hpp"

#include "common/json_depth.hpp"

#include <limits>

#include <nlohmann/json.hpp>

#include "common/private_files.hpp"

namespace tavo::platform {
namespace {

constexpr std::size_t state_file_limit = 64 * 1024;

// Writes to out only when the value is an integer that fits T, so a false answer leaves the
// caller's field as it was.
template <class T>
bool read_integer(const nlohmann::json& entry, const char* key, T& out) {
  auto it = entry.find(key);
  if (it == entry.end() || !it->is_number_integer()) return false;
  // Unsigned values are compared as uint64_t, so large ones cannot wrap to negative. For an
  // int32_t x, 3000000000 exceeds 2147483647 and is refused; a width of -5 takes the signed path
  // below and falls under the minimum of 0.
  if (it->is_number_unsigned()) {
    auto v = it->get<uint64_t>();
    if (v > static_cast<uint64_t>(std::numeric_limits<T>::max())) return false;
    out = static_cast<T>(v);
    return true;
  }
  auto v = it->get<int64_t>();
  if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
      v > static_cast<int64_t>(std::numeric_limits<T>::max()))
    return false;
  out = static_cast<T>(v);
  return true;
}

// A missing or non-boolean flag keeps the struct's default, so visible and decorated stay true.
void read_flag(const nlohmann::json& entry, const char* key, bool& out) {
  auto it = entry.find(key);
  if (it != entry.end() && it->is_boolean()) out = it->get<bool>();
}

}  // namespace

SavedWindowStates load_window_states(const std::filesystem::path& dir) {
  SavedWindowStates states;
  auto text = read_bounded_regular_file(dir / window_state_file_name, state_file_limit);
  // Nesting is checked on the raw text, before the parser sees it.
  if (!text || !json_nesting_within(text.value())) return states;
  // The false turns off parse exceptions; malformed text gives a discarded value, which fails the
  // is_object test.
  auto doc = nlohmann::json::parse(text.value(), nullptr, false);
  if (!doc.is_object()) return states;
  for (const auto& [label, entry] : doc.items()) {
    if (!entry.is_object()) continue;
    SavedWindowState s;
    // All four numbers are required, unlike the flags: one bad number drops this entry and the
    // loop goes on with the next label.
    if (!read_integer(entry, "x", s.x) || !read_integer(entry, "y", s.y) || !read_integer(entry, "width", s.width) ||
        !read_integer(entry, "height", s.height)) {
      continue;
    }
    read_flag(entry, "maximized", s.maximized);
    read_flag(entry, "visible", s.visible);
    read_flag(entry, "decorated", s.decorated);
    read_flag(entry, "fullscreen", s.fullscreen);
    states.emplace(label, s);
  }
  return states;
}

Status save_window_states(const std::filesystem::path& dir, const SavedWindowStates& states) {
  nlohmann::ordered_json doc = nlohmann::ordered_json::object();
  for (const auto& [label, s] : states) {
    doc[label] = {{"x", s.x},
                  {"y", s.y},
                  {"width", s.width},
                  {"height", s.height},
                  {"maximized", s.maximized},
                  {"visible", s.visible},
                  {"decorated", s.decorated},
                  {"fullscreen", s.fullscreen}};
  }
  if (auto made = create_private_directories(dir); !made) return made;
  return replace_private_file(dir, window_state_file_name, doc.dump());
}

}  // namespace tavo::platform
