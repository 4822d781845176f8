#pragma once
// Reading the scenario document: a key of the wrong type fails loudly with
// the key's path and what it must be, instead of being ignored.
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace tavo::fake_engine {

[[noreturn]] inline void bad_key(const std::string& key, const char* expected) {
  throw std::runtime_error("scenario key \"" + key + "\" must be " + expected);
}

// The member `key` of `object`, or null when it is absent.
inline const nlohmann::json* member(const nlohmann::json& object, const char* key) {
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

}  // namespace tavo::fake_engine
