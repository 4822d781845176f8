#pragma once
// Which interface the boot page loads: "workspace", "legacy" or "lab".
#include <string>
#include <string_view>

#include "common/result.hpp"

namespace tavo::engine {

// `legacy_entry` is the raw value of TAVO_DESKTOP_LEGACY_ENTRY, null when unset.
Result<std::string> workspace_entry_mode(std::string_view identifier, const char* legacy_entry);

}  // namespace tavo::engine
