/*
 * Decides by the application identifier first, so under the lab identifier the switch is not read
 * at all.
 */
#include "engine/entry_mode.hpp"

#include "common/utf8_text.hpp"
#include "config/app_config.hpp"

namespace tavo::engine {

Result<std::string> workspace_entry_mode(std::string_view identifier, const char* legacy_entry) {
  if (identifier == lab_identifier) return std::string("lab");
  // Text that is not UTF-8 counts as unset, while a readable value such as `true` is an error.
  if (legacy_entry == nullptr || !is_valid_utf8(legacy_entry)) return std::string("workspace");
  const std::string_view value(legacy_entry);
  if (value == "0") return std::string("workspace");
  if (value == "1") return std::string("legacy");
  return fail("Invalid explicit legacy-entry switch");
}

}  // namespace tavo::engine
