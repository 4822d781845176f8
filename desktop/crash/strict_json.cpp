/*
 * Parses the whole document in one pass while a callback watches the key events, since the
 * finished object no longer shows that a key was repeated.
 */
#include "crash/strict_json.hpp"

#include <optional>
#include <set>

namespace tavo::crash {

Result<nlohmann::ordered_json> parse_strict_json(const std::string& bytes) {
  using Json = nlohmann::ordered_json;
  std::set<std::string> seen;
  std::optional<std::string> repeated;
  Json::parser_callback_t note_keys = [&](int depth, Json::parse_event_t event, Json& parsed) {
    if (event == Json::parse_event_t::key && depth == 1 && parsed.is_string()) {
      if (!seen.insert(parsed.get<std::string>()).second && !repeated) repeated = parsed.get<std::string>();
    }
    // Keeping everything lets the parse run on, so a syntax error is reported ahead of a repeated
    // field.
    return true;
  };
  try {
    Json doc = Json::parse(bytes, note_keys);
    if (repeated) return fail("duplicate field `" + *repeated + "`");
    return doc;
  } catch (const Json::exception& error) {
    return fail(error.what());
  }
}

}  // namespace tavo::crash
