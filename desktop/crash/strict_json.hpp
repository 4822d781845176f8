#pragma once
// One JSON document read strictly: white space around it only, and no key
// repeated in the top-level object (the plain reader keeps one silently).
#include <string>

#include <nlohmann/json.hpp>

#include "common/result.hpp"

namespace tavo::crash {

Result<nlohmann::ordered_json> parse_strict_json(const std::string& bytes);

}  // namespace tavo::crash
