#pragma once
// The home the Workspace Core may read older data from. An isolated
// candidate must never read the account's own home: it names a private
// fixture under the temporary directory that carries a fixture marker.
#include <filesystem>
#include <optional>

#include "common/result.hpp"

namespace tavo::engine {

// `explicit_source` is the raw value of TAVO_DESKTOP_LEGACY_SOURCE_HOME.
Result<std::filesystem::path> legacy_source_home(const std::filesystem::path& account_home, bool isolated,
                                                 const std::optional<std::filesystem::path>& explicit_source);

}  // namespace tavo::engine
