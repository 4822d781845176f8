#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "common/result.hpp"

namespace tavo::platform {

// Shows or clears a count on the launcher entry of `desktop_entry` through
// the launcher-entry signal on the session bus.
Status emit_launcher_badge(const std::string& desktop_entry, std::optional<int64_t> count);

}  // namespace tavo::platform
