#pragma once
// The model routes a scenario starts with, under "legacy.providers":
//
//   "providers": {
//     "connections": [{...}] | false,  the personal connections (each merged
//                                  over a plain OpenAI-style record); false:
//                                  the engine keeps one personal profile
//     "current": {...},            merge patch over the settings record's
//                                  `current` (profileSource, health, ...)
//     "fallback": [ids],           the fallback order
//     "fallbackEditable": false,   an environment variable owns the order
//     "switchLocked": true,
//     "vision": {...},             merge patch over the vision-first record
//     "organizations": [{...}],    the enterprise connections, in place of
//                                  the one "legacy.organization" enrolls
//     "testModels": [ids],         what every test answers as the models
//     "enrollmentCode": "<code>",  the one-time code enrolment accepts
//     "parentPin": true,           a parent folder's pin outlives an unpin
//     "failures": {"<method>": "text"}   the method fails with this text,
//                                  "{secret}" replaced by the key or code
//                                  the call carried
//   }
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace tavo::fake_engine {

struct ProviderScenario {
  std::optional<nlohmann::json> connections;  // an array, or false
  nlohmann::json current = nlohmann::json::object();
  std::optional<std::vector<std::string>> fallback;
  bool fallback_editable = true;
  bool switch_locked = false;
  nlohmann::json vision = nlohmann::json::object();
  std::optional<nlohmann::json> organizations;
  std::optional<std::vector<std::string>> test_models;
  std::string enrollment_code = "TAVO-2468";
  bool parent_pin = false;
  std::map<std::string, std::string> failures;
};

// Throws std::runtime_error for a mistyped key.
ProviderScenario load_provider_scenario(const nlohmann::json& doc);

}  // namespace tavo::fake_engine
