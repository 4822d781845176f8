// The personal side of the model routes: the settings record, tests, the
// preset profile, named connections, the fallback order and project pins.
#include <algorithm>

#include "jsonrpc/rpc_params.hpp"
#include "legacy/method_families.hpp"
#include "legacy/provider_book.hpp"
#include "legacy/provider_catalogue.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

// Callers cannot tell a missing parameter from an empty one, and treat both as not given.
std::string text_or_empty(const json& params, const char* name) {
  return optional_string_param(params, name).value_or("");
}

// Turns an unknown provider into a parameter error. The reference points into the static
// catalogue, so it stays valid while the book changes.
const json& entry_of(const std::string& provider) {
  const auto* entry = catalogue_entry(provider);
  if (!entry) fail(-32602, "Unknown provider: " + provider);
  return *entry;
}

// Does not return null: an unknown id ends the call through fail. The pointer leads into the
// book's vector, so it must not be used after an entry is added or erased.
json* connection_of(ProviderBook& book, const std::string& id) {
  for (auto& connection : book.connections) {
    if (connection["id"] == id) return &connection;
  }
  fail(-32602, "No saved connection has the id " + id + ".");
}

bool contains(const json& list, const std::string& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// What a test of `provider` and `model` answers: the catalogue's models and
// the one asked for, or what the scenario says.
json tested(const LegacyEngine& engine, const std::string& provider, const std::string& model) {
  const auto& entry = entry_of(provider);
  // A copy, so adding the requested model does not touch the shared catalogue.
  json models = entry["knownModels"];
  // A scripted list wins and is answered as it stands. Otherwise a local provider answers two
  // fixed models, and the rest answer the catalogue's models plus the requested one if it is new:
  // openai with "my-model" gives gpt-5, gpt-5-mini, my-model.
  if (const auto& given = engine.scenario.providers.test_models) {
    models = *given;
  } else if (entry["location"] == "local") {
    models = {"llama3.2", "qwen3-coder"};
  } else if (!model.empty() && !contains(models, model)) {
    models.push_back(model);
  }
  json entries = json::array();
  for (const auto& id : models) entries.push_back({{"id", id}, {"effortLevels", {"low", "medium", "high"}}});
  return {{"ok", true}, {"models", models}, {"entries", entries}};
}

// Covers overrides recorded in `current`; other sources, including an empty one, pass. The folder
// lock in book.switch_locked is separate, and `use` checks both.
void refuse_when_locked(const json& current) {
  const std::string source = current.value("profileSource", "");
  if (current.value("environmentOverride", false) || source == "flag" || source == "env" || source == "pin") {
    fail(-32000, "A launch or project override locks the active connection.");
  }
}

json list(const LegacyCall& call) {
  optional_string_param(call.params, "cwd");
  return provider_record(call.engine);
}

json test(const LegacyCall& call) {
  const auto key = text_or_empty(call.params, "apiKey");
  scripted_failure(call.engine, "settings.providers.test", key);
  const auto provider = string_param(call.params, "provider");
  const auto model = text_or_empty(call.params, "model");
  const auto& current = provider_book(call.engine).current;
  // A key already configured counts only for the current provider. Testing that provider again
  // needs no key, while testing another api-key provider without one is answered with ok false, as
  // a result and not as a failed call.
  const bool kept = current.value("provider", "") == provider && current.value("keyConfigured", false);
  if (entry_of(provider)["auth"] == "api-key" && key.empty() && !kept) {
    return {{"ok", false}, {"models", json::array()}, {"error", "An API key is required for this provider."}};
  }
  return tested(call.engine, provider, model);
}

json save(const LegacyCall& call) {
  const auto key = text_or_empty(call.params, "apiKey");
  scripted_failure(call.engine, "settings.providers.save", key);
  auto& book = provider_book(call.engine);
  refuse_when_locked(book.current);
  const auto provider = string_param(call.params, "provider");
  const auto& entry = entry_of(provider);
  // Must be read before `current` gets the new provider, or it would be true for every save.
  const bool same = book.current.value("provider", "") == provider;
  // The empty id selects the preset profile, which deactivates the connections and organizations
  // but leaves keyConfigured alone. It also writes the old provider and model into engine.state,
  // so the state is set again further down.
  activate_personal(call.engine, "");
  auto& current = book.current;
  current["provider"] = provider;
  current["model"] = string_param(call.params, "model");
  current["baseURL"] = optional_string_param(call.params, "baseURL").value_or(entry.value("defaultBaseURL", ""));
  current["reasoningEffort"] = text_or_empty(call.params, "reasoningEffort");
  // Saving the same provider without a key keeps the configured one; changing provider without a
  // key drops it. With openai configured, saving openai gives true and saving deepseek gives
  // false.
  current["keyConfigured"] = !key.empty() || (same && current.value("keyConfigured", false));
  current["accounting"] = entry["accounting"];
  call.engine.state.provider = provider;
  call.engine.state.model = current["model"];
  return provider_record(call.engine);
}

json create(const LegacyCall& call) {
  const auto key = text_or_empty(call.params, "apiKey");
  scripted_failure(call.engine, "settings.providers.connections.create", key);
  auto& book = provider_book(call.engine);
  const auto id = string_param(call.params, "id");
  const auto provider = string_param(call.params, "provider");
  const auto& entry = entry_of(provider);
  const bool taken = std::any_of(book.connections.begin(), book.connections.end(),
                                 [&](const json& connection) { return connection["id"] == id; });
  // "personal" is reserved because activate_personal uses it as the profile id of the preset
  // route.
  if (id == "personal" || taken) fail(-32602, "A connection with the id " + id + " already exists.");
  if (entry["auth"] == "api-key" && key.empty()) fail(-32602, "An API key is required for this provider.");
  json effort_levels = json::array();
  // Keeps the levels of the last known model; a provider with no known models, such as ollama,
  // ends with an empty list.
  for (const auto& known : entry["knownModelEntries"]) effort_levels = known["effortLevels"];
  book.connections.push_back(
      {{"id", id},
       {"label", string_param(call.params, "label")},
       {"provider", provider},
       {"model", string_param(call.params, "model")},
       {"baseURL", optional_string_param(call.params, "baseURL").value_or(entry.value("defaultBaseURL", ""))},
       {"reasoningEffort", text_or_empty(call.params, "reasoningEffort")},
       {"location", entry["location"]},
       {"active", false},
       {"removable", true},
       {"legacyPersonal", false},
       {"keyHint", key.empty() ? "" : key_hint(key)},
       {"effortLevels", effort_levels},
       {"accounting", entry["accounting"]},
       {"health", {{"state", "unknown"}}},
       {"capabilities", {{"toolCalling", "supported"}}}});
  // Under a folder lock the connection is still saved and the request to activate it is passed
  // over without an error, unlike `use`, which fails.
  if (call.params.value("activate", false) && !book.switch_locked) activate_personal(call.engine, id);
  return provider_record(call.engine);
}

json test_connection(const LegacyCall& call) {
  auto& book = provider_book(call.engine);
  const auto* connection = connection_of(book, string_param(call.params, "id"));
  // No key comes with this call, so "{secret}" in a scripted text is replaced by nothing. An
  // unknown id fails before the script is consulted.
  scripted_failure(call.engine, "settings.providers.connections.test", "");
  return tested(call.engine, (*connection)["provider"], (*connection)["model"]);
}

json use(const LegacyCall& call) {
  auto& book = provider_book(call.engine);
  const auto id = string_param(call.params, "id");
  // Called only for its error on an unknown id, which activate_personal would otherwise take as a
  // request for the preset profile.
  connection_of(book, id);
  if (book.switch_locked) fail(-32000, "The current folder locks the active connection.");
  refuse_when_locked(book.current);
  activate_personal(call.engine, id);
  return provider_record(call.engine);
}

json remove(const LegacyCall& call) {
  auto& book = provider_book(call.engine);
  const auto id = string_param(call.params, "id");
  const auto* connection = connection_of(book, id);
  if (!connection->value("removable", true)) fail(-32000, "This connection cannot be removed.");
  // Read before the erase, which leaves `connection` pointing at an element that has moved or
  // gone.
  const bool was_active = connection->value("active", false);
  std::erase_if(book.connections, [&](const json& entry) { return entry["id"] == id; });
  // Keeps the fallback order free of ids that no longer have a connection.
  std::erase(book.fallback, id);
  // The first remaining connection takes over: removing active A from A, B, C activates B. With
  // none left, the route stays but counts as signed out and without a key.
  if (was_active && !book.connections.empty()) {
    activate_personal(call.engine, book.connections.front()["id"]);
  } else if (was_active) {
    book.current["authenticated"] = false;
    book.current["keyConfigured"] = false;
  }
  return provider_record(call.engine);
}

json save_failover(const LegacyCall& call) {
  auto& book = provider_book(call.engine);
  const auto* ids = call.params.contains("connectionIds") ? &call.params["connectionIds"] : nullptr;
  if (!ids || !ids->is_array()) refuse_params();
  if (!book.fallback_editable) fail(-32000, "TAVO_FALLBACK_CONNECTIONS controls the fallback order.");
  if (ids->size() > 4) fail(-32602, "At most four connections can be authorized for fallback.");
  // The order is built aside and stored only when every id has passed, so ["a", "b", "a"] fails at
  // the third entry and leaves the old order in force. An empty list is accepted and clears the
  // fallback.
  std::vector<std::string> order;
  for (const auto& id : *ids) {
    if (!id.is_string()) refuse_params();
    connection_of(book, id.get<std::string>());
    if (std::find(order.begin(), order.end(), id) != order.end()) fail(-32602, "A connection is listed twice.");
    order.push_back(id);
  }
  book.fallback = order;
  return provider_record(call.engine);
}

json unpin(const LegacyCall& call) {
  optional_string_param(call.params, "cwd");
  auto& current = provider_book(call.engine).current;
  const bool pinned = current.value("profileSource", "") == "pin";
  // A pin from a parent folder stays in force, so the source remains "pin" and the route stays
  // locked, even though `removed` is true.
  if (pinned && !call.engine.scenario.providers.parent_pin) current["profileSource"] = "";
  return {{"removed", pinned},
          {"providers", provider_record(call.engine)},
          {"organizations", organization_list(call.engine)}};
}

}  // namespace

// The methods that can fail by script pass their own name to scripted_failure as a literal, so
// renaming a key here means changing that literal too.
void add_provider_methods(LegacyMethodTable& table) {
  table["settings.providers.list"] = list;
  table["settings.providers.test"] = test;
  table["settings.providers.save"] = save;
  table["settings.providers.connections.create"] = create;
  table["settings.providers.connections.test"] = test_connection;
  table["settings.providers.connections.use"] = use;
  table["settings.providers.connections.remove"] = remove;
  table["settings.providers.failover.save"] = save_failover;
  table["settings.profiles.unpin"] = unpin;
}

}  // namespace tavo::fake_engine
