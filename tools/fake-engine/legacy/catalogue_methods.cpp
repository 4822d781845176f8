// What the engine offers: two enabled plugins with panels and a disabled one,
// the skills of a project, and the models of its one connection.
#include "jsonrpc/rpc_params.hpp"
#include "legacy/method_families.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

const json kEffortLevels = {"low", "medium", "high"};
const json kImageInput = {{"image", {{"mode", "native"}}}};

json panel(const char* id, const char* title) { return {{"id", id}, {"title", title}}; }

json plugins(const LegacyCall&) {
  return {{"plugins",
           {{{"name", "slides"},
             {"enabled", true},
             {"description", "Build and review presentations beside a conversation."},
             {"panels", {panel("presentation", "Slide studio")}}},
            {{"name", "web.tools"},
             {"enabled", true},
             {"description", "Browse and capture pages for research."},
             {"panels", {panel("browser", "Research browser"), panel("notes", "Clippings")}}},
            {{"name", "ledger"},
             {"enabled", false},
             {"description", "Track expenses."},
             {"panels", {panel("spreadsheet", "Ledger")}}}}}};
}

json skills(const LegacyCall& call) {
  optional_string_param(call.params, "cwd");
  return {{"skills",
           {{{"id", "release-notes"}, {"description", "Write release notes from the changelog."}},
            {{"id", "code-review"}, {"description", "Review a change for bugs and style."}}}}};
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
