#pragma once
// Release channels and the addresses of their update manifests.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/result.hpp"

namespace tavo::update_channel {

// The manifest addresses of a channel, built afresh on each call.
Result<std::vector<std::string>> endpoints(std::string_view channel);

// The updater endpoints configured in the plugins' settings map.
Result<std::vector<std::string>> release_updater_endpoints(const nlohmann::json& plugins);

// True when the configured list is exactly the "stable" list, in order.
bool meets_release_contract(const std::vector<std::string>& configured);

}  // namespace tavo::update_channel
