/*
 * Parses JSON with a nesting limit and a check for repeated keys, and offers tests that read a
 * value only after checking its kind. Failures come back as text without the library's prefix.
 */
#include "engine/json_document.hpp"

#include "common/json_depth.hpp"

#include <algorithm>
#include <vector>

namespace tavo::engine {
namespace {

// nlohmann prefixes its texts with "[json.exception.<kind>.<id>] ".
std::string reader_text(const std::exception& e) {
  std::string text = e.what();
  if (text.rfind("[json.exception.", 0) == 0) {
    if (const auto end = text.find("] "); end != std::string::npos) text.erase(0, end + 2);
  }
  return text;
}

}  // namespace

Result<nlohmann::json> parse_json_document(std::string_view text, std::initializer_list<std::string_view> once_keys) {
  std::vector<std::string> seen;
  std::optional<std::string> repeated;
  // Keys of the top-level object arrive at depth 1.
  auto watch = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    // Returning true keeps the value; the callback only records, and after the first repeat it
    // stops looking.
    if (event != nlohmann::json::parse_event_t::key || depth != 1 || repeated || !parsed.is_string()) return true;
    const auto& key = parsed.get_ref<const std::string&>();
    if (std::find(once_keys.begin(), once_keys.end(), key) == once_keys.end()) return true;
    if (std::find(seen.begin(), seen.end(), key) != seen.end()) {
      repeated = key;
    } else {
      seen.push_back(key);
    }
    return true;
  };
  // Checked on the raw text before parsing, so a document that nests too deep is never built.
  if (!json_nesting_within(text))
    return fail("the document nests deeper than " + std::to_string(max_json_depth) + " levels");
  try {
    auto value = nlohmann::json::parse(text.begin(), text.end(), watch);
    if (repeated) return fail("duplicate field `" + *repeated + "`");
    return value;
  } catch (const nlohmann::json::exception& e) {
    return fail(reader_text(e));
  }
}

bool is_json_integer(const nlohmann::json& value) { return value.is_number_integer(); }

// The library stores unsigned numbers apart from signed ones. Read as int64_t,
// 18446744073709551615 would become -1, so unsigned values are compared unsigned first.
std::optional<int64_t> json_integer_in(const nlohmann::json& value, int64_t low, int64_t high) {
  if (value.is_number_unsigned()) {
    const auto n = value.get<uint64_t>();
    // A negative `high` must be ruled out before its cast, which would turn it into a huge limit.
    if (high >= 0 && n <= static_cast<uint64_t>(high) && static_cast<int64_t>(n) >= low) return static_cast<int64_t>(n);
    return std::nullopt;
  }
  if (value.is_number_integer()) {
    const auto n = value.get<int64_t>();
    if (n >= low && n <= high) return n;
  }
  return std::nullopt;
}

// Counts UTF-8 bytes, not characters: `é` has a size of 2.
bool is_json_string_of_bytes(const nlohmann::json& value, std::size_t bytes) {
  return value.is_string() && value.get_ref<const std::string&>().size() == bytes;
}

}  // namespace tavo::engine
