#pragma once
// The name of a command as the page's bridge sends it: JSON text, so that
// every character arrives (a plain script string would be cut at a NUL or
// at a lone surrogate on its way out of the script engine).
#include <optional>
#include <string>
#include <string_view>

namespace tavo {

// The name, when `json_text` is one JSON string free of control characters
// (no command's name has one); none otherwise, and such a name is unknown.
std::optional<std::string> command_name_from_json(std::string_view json_text);

// The bridge's rejection of a name that no handler knows.
std::string unknown_command_message(std::string_view name);

}  // namespace tavo
