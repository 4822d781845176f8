#pragma once
// Reading the scenario document: a key of the wrong type fails loudly with
// the key's path and what it must be, instead of being ignored.
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

namespace tavo::fake_engine {

[[noreturn]] inline void bad_key(const std::string& key, const std::string& expected) {
  throw std::runtime_error("scenario key \"" + key + "\" must be " + expected);
}

// The member `key` of `object`, or null when it is absent.
inline const nlohmann::json* member(const nlohmann::json& object, const char* key) {
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

inline bool is_string_list(const nlohmann::json& value) {
  if (!value.is_array()) return false;
  for (const auto& entry : value) {
    if (!entry.is_string()) return false;
  }
  return true;
}

// The boolean member `key` of `object`, false when absent; `where` is the
// object's path, for the message.
inline bool flag(const nlohmann::json& object, const char* key, const std::string& where) {
  const auto* value = member(object, key);
  if (!value) return false;
  if (!value->is_boolean()) bad_key(where + "." + key, "true or false");
  return value->get<bool>();
}

// The integer member `key` of `object`, from `least` to `most`; nothing when absent.
inline std::optional<int> bounded_integer(const nlohmann::json& object, const char* key, const std::string& where,
                                          int least, int most) {
  const auto* value = member(object, key);
  if (!value) return std::nullopt;
  if (!value->is_number_integer() || value->get<long long>() < least || value->get<long long>() > most) {
    bad_key(where + "." + key, "an integer from " + std::to_string(least) + " to " + std::to_string(most));
  }
  return value->get<int>();
}

}  // namespace tavo::fake_engine
