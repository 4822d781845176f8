#pragma once
// The provider catalogue the older engine offers: subscription plans, cloud
// API providers, local providers, one managed gateway and a retired entry.
#include <nlohmann/json.hpp>
#include <string>

namespace tavo::fake_engine {

const nlohmann::json& provider_catalogue();
// The catalogue entry of `id`, or null.
const nlohmann::json* catalogue_entry(const std::string& id);

}  // namespace tavo::fake_engine
