#pragma once
// The interface languages the desktop accepts for the Workspace Core, from
// the language registry built into the executable.
#include <optional>
#include <string>
#include <string_view>

#include "common/result.hpp"

namespace tavo::engine {

std::string_view bundled_language_registry();

// The tag ("en" when none) when the registry lists it, byte for byte.
Result<std::string> validated_interface_language(const std::optional<std::string>& client_locale,
                                                 std::string_view registry = bundled_language_registry());

}  // namespace tavo::engine
