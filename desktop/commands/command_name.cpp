#include "commands/command_name.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace tavo {

std::optional<std::string> command_name_from_json(std::string_view json_text) {
  // A lone surrogate is not valid JSON text for the reader, so it fails here.
  const auto parsed = nlohmann::json::parse(json_text, nullptr, false);
  if (!parsed.is_string()) return std::nullopt;
  std::string name = parsed.get<std::string>();
  const bool control = std::any_of(name.begin(), name.end(), [](char ch) {
    const auto byte = static_cast<unsigned char>(ch);
    return byte < 0x20 || byte == 0x7f;
  });
  if (control) return std::nullopt;
  return name;
}

std::string unknown_command_message(std::string_view name) { return "Command " + std::string(name) + " not found"; }

}  // namespace tavo
