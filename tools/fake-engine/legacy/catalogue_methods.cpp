// What the engine offers: two enabled plugins with panels and a disabled one,
// skills of every source, and the models of its one connection.
#include "jsonrpc/rpc_params.hpp"
#include "legacy/method_families.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

const json kEffortLevels = {"low", "medium", "high"};
const json kImageInput = {{"image", {{"mode", "native"}}}};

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
    const auto switched = call.engine.state.pages.plugin_enabled.find(entry["name"]);
    if (switched != call.engine.state.pages.plugin_enabled.end()) entry["enabled"] = switched->second;
  }
  return {{"plugins", list}};
}

json skill(const char* id, const char* description, const char* source) {
  return {{"id", id}, {"description", description}, {"source", source}};
}

json skills(const LegacyCall& call) {
  optional_string_param(call.params, "cwd");
  json list = {skill("release-notes", "Write release notes from the changelog.", "project"),
               skill("code-review", "Review a change for bugs and style.", "global"),
               skill("deck-outline", "Outline a presentation from notes.", "plugin"),
               skill("handover", "Prepare a shift handover.", "team")};
  // A disabled plugin's skills are not offered.
  const auto& switched = call.engine.state.pages.plugin_enabled;
  if (switched.contains("slides") && !switched.at("slides")) list.erase(2);
  return {{"skills", list}};
}

json models(const LegacyCall& call) {
  optional_string_param(call.params, "sessionId");
  optional_string_param(call.params, "cwd");
  const auto& state = call.engine.state;
  json entries = json::array();
  json names = json::array();
  for (const char* id : {"gpt-5", "gpt-5-mini"}) {
    names.push_back(id);
    entries.push_back({{"id", id},
                       {"providerId", state.provider},
                       {"effortLevels", kEffortLevels},
                       {"attachmentCapabilities", kImageInput}});
  }
  return {{"current", state.model},
          {"currentAvailable", !state.needs_credentials},
          {"models", names},
          {"entries", entries},
          {"effort", state.effort},
          {"effortLevels", kEffortLevels},
          {"attachmentCapabilities", kImageInput},
          {"recommendedModel", state.model},
          {"profileId", state.profile_id},
          {"defaultModel", state.model},
          {"defaultReasoningEffort", state.effort}};
}

}  // namespace

void add_catalogue_methods(LegacyMethodTable& table) {
  table["plugins.list"] = plugins;
  table["skills.list"] = skills;
  table["models.list"] = models;
}

}  // namespace tavo::fake_engine
