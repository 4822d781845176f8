/*
 * Holds an engine's model routes in memory and turns them into the records that methods answer
 * with. The first call to provider_book fills the routes from templates with the scenario's values
 * patched over them; later calls return the same book with whatever changes were made since. The
 * two activate functions switch between personal and enterprise routing: each clears the other
 * side's active flags, rewrites `current` and copies parts of it into engine.state. Code that
 * needs the routes must reach them through provider_book, or it may see them before they are
 * filled.
 */
#include "legacy/provider_book.hpp"

#include "jsonrpc/rpc_errors.hpp"
#include "legacy/legacy_engine.hpp"
#include "legacy/provider_catalogue.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

// Shared by the connection template and the seeded `current`, so a connection and the active route
// start with equal health and capabilities.
const json kHealthy = {{"state", "healthy"}, {"circuit", "closed"}, {"consecutiveFailures", 0}};
const json kCapabilities = {{"imageInput", "supported"},
                            {"toolCalling", "supported"},
                            {"reasoning", "supported"},
                            {"contextWindowTokens", 1000000}};

// The base that a scenario's connection is patched onto, so a scenario lists only what differs. It
// starts inactive, and its non-empty keyHint is what later makes activate_personal report a
// configured key.
json connection_template(const LegacyState& state) {
  return {{"id", state.profile_id},
          {"label", "OpenAI"},
          {"provider", state.provider},
          {"model", state.model},
          {"baseURL", "https://api.openai.com/v1"},
          {"location", "cloud"},
          {"active", false},
          {"removable", true},
          {"legacyPersonal", false},
          {"keyHint", "sk-…a1b2"},
          {"effortLevels", {"minimal", "low", "medium", "high"}},
          {"accounting", {{"authority", "provider"}}},
          {"health", kHealthy},
          {"capabilities", kCapabilities}};
}

json organization_template() {
  return {{"id", kOrganizationProfileId},
          {"label", "Northwind Research"},
          {"gatewayUrl", "https://gateway.northwind.example"},
          {"gatewayHost", "gateway.northwind.example"},
          {"enrolledAt", "2026-01-05T09:00:00Z"},
          {"accessState", "valid"},
          {"expiresAt", "2027-06-30T12:00:00Z"},
          {"tokenNeverExpires", false},
          {"active", false},
          {"spaceId", kOrganizationSpaceId},
          {"tenantId", "northwind"},
          {"model", "gpt-5"},
          {"reasoningEffort", "medium"},
          {"availableModels", {"gpt-5"}},
          {"services",
           {{{"service", "MODEL_CONTROL"}, {"host", "models.northwind.example"}, {"configVersion", 3}},
            {{"service", "DESK_TASKS"}, {"host", "desk.northwind.example"}, {"configVersion", 1}}}}};
}

// Works on engine.state.providers directly and appends to its lists, so it must run once per
// engine; a second run would duplicate the connections.
void seed(LegacyEngine& engine) {
  auto& book = engine.state.providers;
  const auto& scenario = engine.scenario.providers;
  const auto& state = engine.state;
  const bool signed_in = !state.needs_credentials;
  book.current = {{"profileId", state.profile_id},
                  {"provider", state.provider},
                  {"model", state.model},
                  {"baseURL", "https://api.openai.com/v1"},
                  {"reasoningEffort", state.effort},
                  {"authenticated", signed_in},
                  {"keyConfigured", signed_in},
                  {"environmentOverride", false},
                  {"profileSource", ""},
                  {"profileKind", "personal"},
                  {"tokenExpired", false},
                  {"effortLevels", {"minimal", "low", "medium", "high"}},
                  {"accounting", {{"authority", "provider"}}},
                  {"health", kHealthy},
                  {"capabilities", kCapabilities}};
  // Merge patch rules apply to this and the patches below: nested objects merge, arrays are
  // replaced whole, and a null removes the field.
  book.current.merge_patch(scenario.current);
  // The scenario's `connections` has three readings. False means the engine lists none at all, an
  // array gives exactly those entries even when signed out, and anything else gives one active
  // default connection, provided credentials are present. An empty array still counts as having a
  // list, just with nothing in it.
  book.has_connections = !(scenario.connections && *scenario.connections == false);
  if (scenario.connections && scenario.connections->is_array()) {
    for (const auto& given : *scenario.connections) {
      json connection = connection_template(state);
      connection.merge_patch(given);
      book.connections.push_back(connection);
    }
  } else if (book.has_connections && signed_in) {
    json connection = connection_template(state);
    connection["active"] = true;
    book.connections.push_back(connection);
  }
  book.fallback = scenario.fallback.value_or(std::vector<std::string>{});
  book.fallback_editable = scenario.fallback_editable;
  // A folder that pins the Space pins its connection too.
  book.switch_locked = scenario.switch_locked || state.switch_locked;
  book.vision = {{"enabled", false},
                 {"source", "current"},
                 {"provider", state.provider},
                 {"model", ""},
                 {"baseURL", ""},
                 {"availableModels", json::array()},
                 {"usesManagedCredential", false},
                 {"authorized", false},
                 {"editable", true},
                 {"apiKeyConfigured", false}};
  book.vision.merge_patch(scenario.vision);
  // A given list replaces the default even when it is empty, so a scenario can have no enterprise
  // connections although the state says one is connected.
  if (scenario.organizations) {
    for (const auto& given : *scenario.organizations) {
      json organization = organization_template();
      organization.merge_patch(given);
      book.organizations.push_back(organization);
    }
  } else if (state.organization_connected) {
    book.organizations.push_back(organization_template());
  }
  // The active id is derived from the patched flags. If a scenario marks several organizations
  // active, the last one supplies the id.
  for (const auto& organization : book.organizations) {
    if (organization.value("active", false)) book.organization_active_id = organization["id"];
  }
}

// Returns a pointer into the list, or null when no entry matches. Adding or erasing entries can
// invalidate it.
json* find(std::vector<json>& list, const std::string& id) {
  for (auto& entry : list) {
    if (entry["id"] == id) return &entry;
  }
  return nullptr;
}

}  // namespace

ProviderBook& provider_book(LegacyEngine& engine) {
  auto& book = engine.state.providers;
  if (!book.seeded) {
    // The flag is set before seeding, so a call back into this function during seeding would
    // return the book instead of seeding again without end.
    book.seeded = true;
    seed(engine);
  }
  return book;
}

json provider_record(LegacyEngine& engine) {
  auto& book = provider_book(engine);
  json record = {{"current", book.current},
                 {"providers", provider_catalogue()},
                 {"fallbackConnectionIds", book.fallback},
                 {"fallbackConnectionIdsEditable", book.fallback_editable},
                 {"switchLocked", book.switch_locked},
                 {"vision", book.vision}};
  // An engine without connections leaves the field out, which readers can tell apart from an empty
  // list.
  if (book.has_connections) record["connections"] = book.connections;
  return record;
}

json organization_list(LegacyEngine& engine) {
  auto& book = provider_book(engine);
  return {{"activeId", book.organization_active_id},
          {"switchLocked", book.switch_locked},
          {"connections", book.organizations}};
}

// An id that matches no connection is not an error here: every connection goes inactive and the
// route becomes the preset profile "personal", keeping its provider, model and other details.
// Callers that need a real connection must check the id first, as `use` does.
void activate_personal(LegacyEngine& engine, const std::string& id) {
  auto& book = provider_book(engine);
  for (auto& connection : book.connections) connection["active"] = connection["id"] == id;
  for (auto& organization : book.organizations) organization["active"] = false;
  book.organization_active_id.clear();
  auto& current = book.current;
  current["profileKind"] = "personal";
  current.erase("tokenExpiresAt");
  current["tokenExpired"] = false;
  if (const auto* connection = find(book.connections, id)) {
    current["profileId"] = id;
    for (const char* field : {"provider", "model", "baseURL", "effortLevels", "accounting", "health", "capabilities"}) {
      // A field the connection lacks keeps the value of the previous route.
      if (connection->contains(field)) current[field] = (*connection)[field];
    }
    current["reasoningEffort"] = connection->value("reasoningEffort", "");
    // Whether a key exists is read from the hint, as the connection records built here hold no
    // key. A connection created without one has an empty hint and so reports false.
    current["keyConfigured"] = !connection->value("keyHint", "").empty();
  } else {
    current["profileId"] = "personal";
  }
  current["authenticated"] = true;
  // Other engine code reads the route from the state, so it is brought in line once `current` is
  // settled.
  engine.state.profile_id = current["profileId"];
  engine.state.provider = current["provider"];
  engine.state.model = current["model"];
}

void activate_organization(LegacyEngine& engine, const std::string& id) {
  auto& book = provider_book(engine);
  for (auto& connection : book.connections) connection["active"] = false;
  for (auto& organization : book.organizations) organization["active"] = organization["id"] == id;
  book.organization_active_id = id;
  const auto* organization = find(book.organizations, id);
  if (!organization) return;
  auto& current = book.current;
  current["profileId"] = id;
  current["profileKind"] = "gateway";
  // This is the id of the managed entry in the provider catalogue, so the two spellings must stay
  // the same.
  current["provider"] = "tavo-control";
  current["model"] = organization->value("model", "");
  current["baseURL"] = organization->value("gatewayUrl", "");
  current["accounting"] = {{"authority", "organization"}};
  current["authenticated"] = true;
  if (organization->contains("expiresAt")) current["tokenExpiresAt"] = (*organization)["expiresAt"];
  engine.state.profile_id = id;
  engine.state.model = current["model"];
}

// Returns quietly when nothing is scripted for the method, and otherwise does not return. Callers
// place it ahead of their changes, so a scripted failure leaves the routes as they were.
void scripted_failure(const LegacyEngine& engine, const std::string& method, const std::string& secret) {
  const auto& failures = engine.scenario.providers.failures;
  const auto it = failures.find(method);
  if (it == failures.end()) return;
  std::string text = it->second;
  const std::string marker = "{secret}";
  // The search resumes after the inserted secret, so a secret that itself contains "{secret}" is
  // not expanded again, which would never end. An empty secret simply removes the marker.
  for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker, at + secret.size())) {
    text.replace(at, marker.size(), secret);
  }
  fail(-32000, text);
}

std::string key_hint(const std::string& key) {
  // A key of four characters or fewer shows no tail, because the tail would be the entire key:
  // "abcd" gives "sk-…" and "abcde" gives "sk-…bcde".
  return "sk-…" + (key.size() > 4 ? key.substr(key.size() - 4) : std::string());
}

}  // namespace tavo::fake_engine
