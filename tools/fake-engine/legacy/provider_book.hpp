#pragma once
// The model routes the older engine keeps: the personal connections and the
// active route, the fallback order, the vision-first route and the enterprise
// connections. Seeded from the scenario on first use; methods change it in
// memory.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tavo::fake_engine {

struct LegacyEngine;

struct ProviderBook {
  bool seeded = false;
  // `current` of the settings record, apart from what the connections say.
  nlohmann::json current = nlohmann::json::object();
  // False: the engine keeps one personal profile and lists no connections.
  bool has_connections = true;
  std::vector<nlohmann::json> connections;
  std::vector<std::string> fallback;
  bool fallback_editable = true;
  bool switch_locked = false;
  nlohmann::json vision = nlohmann::json::object();
  std::vector<nlohmann::json> organizations;
  std::string organization_active_id;
};

// The book, seeded from the scenario and the engine's state on first use.
ProviderBook& provider_book(LegacyEngine& engine);
// `ProviderSettingsRecord`.
nlohmann::json provider_record(LegacyEngine& engine);
// `OrganizationConnectionList`.
nlohmann::json organization_list(LegacyEngine& engine);
// Makes a personal connection (or, with an empty id, the preset profile) the
// active route; the enterprise connections go inactive.
void activate_personal(LegacyEngine& engine, const std::string& id);
// Makes an enterprise connection the active route.
void activate_organization(LegacyEngine& engine, const std::string& id);
// Fails the call when the scenario scripts a failure for `method`, its text
// with "{secret}" replaced by the secret the call carried.
void scripted_failure(const LegacyEngine& engine, const std::string& method, const std::string& secret);
// "sk-…" and the last four characters of a key, never the whole key.
std::string key_hint(const std::string& key);

}  // namespace tavo::fake_engine
