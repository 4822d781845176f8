// What the engine offers: two enabled plugins with panels and a disabled one,
// skills of every source, and the models of its one connection.
#include <algorithm>

#include "jsonrpc/rpc_params.hpp"
#include "legacy/method_families.hpp"
#include "legacy/provider_book.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

// Builds the plugin, skill and model lists afresh on each call, so the fixed entries here are
// never changed in place. The stored plugin switches are laid over the plugin list and also decide
// whether the plugin skill is offered. The model answer starts from a conversation if the call
// names a known one and from the engine's own settings otherwise, with the model names coming from
// the provider book through conversation_models.
const json kEffortLevels = {"low", "medium", "high"};
constexpr long long kImageMaxBytes = 5'000'000;

json panel(const char* id, const char* title) { return {{"id", id}, {"title", title}}; }

json plugin(const char* name, const char* version, bool enabled, const char* description, json panels, int skills,
            int agents, int servers) {
  return {{"name", name},     {"version", version}, {"enabled", enabled}, {"description", description},
          {"panels", panels}, {"skills", skills},   {"agents", agents},   {"mcpServers", servers}};
}

json plugins(const LegacyCall& call) {
  json list = {plugin("slides", "2.1.0", true, "Build and review presentations beside a conversation.",
                      {panel("presentation", "Slide studio")}, 2, 1, 0),
               plugin("web.tools", "1.4.2", true, "Browse and capture pages for research.",
                      {panel("browser", "Research browser"), panel("notes", "Clippings")}, 1, 0, 2),
               plugin("ledger", "0.9.0", false, "Track expenses.", {panel("spreadsheet", "Ledger")}, 1, 1, 1)};
  // `plugins.set` switches them.
  for (auto& entry : list) {
    // Only a plugin that has been switched has an entry here; the others keep the enabled value
    // written above.
    const auto switched = call.engine.state.pages.plugin_enabled.find(entry["name"]);
    if (switched != call.engine.state.pages.plugin_enabled.end()) entry["enabled"] = switched->second;
  }
  return {{"plugins", list}};
}

json skill(const char* id, const char* description, const char* source) {
  return {{"id", id}, {"description", description}, {"source", source}};
}

json skills(const LegacyCall& call) {
  // The value is not used: the list is the same for each folder.
  optional_string_param(call.params, "cwd");
  json list = {skill("release-notes", "Write release notes from the changelog.", "project"),
               skill("code-review", "Review a change for bugs and style.", "global"),
               skill("deck-outline", "Outline a presentation from notes.", "plugin"),
               skill("handover", "Prepare a shift handover.", "team")};
  // A disabled plugin's skills are not offered.
  const auto& switched = call.engine.state.pages.plugin_enabled;
  // Index 2 is "deck-outline", the one skill of source "plugin", so this number must follow any
  // reordering of the list. Without a stored switch the skill stays, as "slides" is enabled by
  // default.
  if (switched.contains("slides") && !switched.at("slides")) list.erase(2);
  return {{"skills", list}};
}

// What each model reads of an image: the first natively, the second
// through a vision model first.
json image_capabilities(const std::string& id) {
  // The second model names the first as the one that looks at the image for it. A name outside
  // these two reports "unknown" instead of failing.
  if (id == "gpt-5") return {{"image", {{"mode", "native"}, {"maxBytes", kImageMaxBytes}}}};
  if (id == "gpt-5-mini") return {{"image", {{"mode", "vision-sidecar"}, {"viaModel", "gpt-5"}}}};
  return {{"image", {{"mode", "unknown"}}}};
}

// Without a conversation: the engine's own route. With one: its model, its
// effort and its connection's catalogue.
json models(const LegacyCall& call) {
  const auto session_id = optional_string_param(call.params, "sessionId");
  optional_string_param(call.params, "cwd");
  auto& engine = call.engine;
  const auto& state = engine.state;
  // An unknown session id is not refused; the pointer stays null and the answer is that of the
  // engine's own route.
  const LegacySession* session = session_id ? engine.state.session(*session_id) : nullptr;
  const auto names = session ? conversation_models(engine, *session) : std::vector<std::string>{"gpt-5", "gpt-5-mini"};
  // A conversation without a model of its own uses the engine's. Its effort has no such fallback:
  // an empty one is answered as null below.
  const std::string current = session && !session->model.empty() ? session->model : state.model;
  const std::string effort = session ? session->effort : state.effort;
  json entries = json::array();
  for (const auto& id : names) {
    entries.push_back({{"id", id},
                       {"providerId", state.provider},
                       {"effortLevels", kEffortLevels},
                       {"attachmentCapabilities", image_capabilities(id)}});
  }
  // The current model is reported even when the connection does not list it. With names {"gpt-5"}
  // and current "gpt-5-mini", current stays "gpt-5-mini" and currentAvailable is false.
  const bool listed = std::find(names.begin(), names.end(), current) != names.end();
  // An empty name list gives a null recommendation, because front() on an empty vector is
  // undefined.
  return {{"current", current},
          {"currentAvailable", listed && !state.needs_credentials},
          {"models", names},
          {"entries", entries},
          {"effort", effort.empty() ? json() : json(effort)},
          {"effortLevels", kEffortLevels},
          {"attachmentCapabilities", image_capabilities(current)},
          {"recommendedModel", names.empty() ? json() : json(names.front())},
          {"profileId", session ? state.profile_of(*session) : state.profile_id},
          {"defaultModel", state.model},
          {"defaultReasoningEffort", state.effort}};
}

}  // namespace

// Finds the organization whose id is the conversation's profile. One without availableModels
// yields an empty list, which models answers with no entries; the two default names are returned
// only when no organization matches.
std::vector<std::string> conversation_models(LegacyEngine& engine, const LegacySession& session) {
  const std::string profile = engine.state.profile_of(session);
  for (const auto& organization : provider_book(engine).organizations) {
    if (organization.value("id", "") == profile)
      return organization.value("availableModels", std::vector<std::string>{});
  }
  return {"gpt-5", "gpt-5-mini"};
}

void add_catalogue_methods(LegacyMethodTable& table) {
  table["plugins.list"] = plugins;
  table["skills.list"] = skills;
  table["models.list"] = models;
}

}  // namespace tavo::fake_engine
