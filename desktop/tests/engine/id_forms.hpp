#pragma once
// The forms of the identifiers the engine hands out.
#include <regex>
#include <string>

#include <nlohmann/json.hpp>

namespace tavo::test {

inline const std::regex kUuid("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
inline const std::regex kWorkspaceId("ws_[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
inline const std::regex kAgentId("ag_[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");

// True when `value` is a string wholly of `form`.
inline bool matches(const nlohmann::json& value, const std::regex& form) {
  return value.is_string() && std::regex_match(value.get<std::string>(), form);
}

}  // namespace tavo::test
