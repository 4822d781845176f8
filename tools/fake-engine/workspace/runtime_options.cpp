#include "workspace/runtime_options.hpp"

#include <map>

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

json option(const std::string& id, const std::string& label, const std::string& state) {
  return {{"runtimeId", id}, {"label", label}, {"state", state}, {"registered", false}};
}

}  // namespace

// One of each kind the settings page shows: enabled, installed but not
// enabled, installable, and installable only by hand.
void seed_runtimes(FakeSpace& space) {
  json codex = option("codex", "Codex", "detected");
  // The same file the colleague panel reports (see engine_file below).
  codex["version"] = "0.98.0";
  codex["fingerprint"] = "fp-codex-0.98.0";
  codex["path"] = "/usr/local/bin/codex";
  json claude = option("claude", "Claude Code", "not_installed");
  json opencode = option("opencode", "OpenCode", "detected");
  opencode["version"] = "1.2.0";
  opencode["fingerprint"] = "fp-opencode-1.2.0";
  opencode["path"] = "/usr/local/bin/opencode";
  opencode["registered"] = true;
  opencode["loginSource"] = "host";
  opencode["use"] = "ready";
  json gemini = option("gemini", "Gemini CLI", "not_installed");
  space.runtimes["options"] = json::array({codex, claude, opencode, gemini});
  space.runtimes["detection"] = {{"completedAt", nullptr}, {"running", false}, {"incomplete", json::array()}};
  space.runtimes["operations"] = json::array();
}

json runtimes_record(const FakeSpace& space) {
  return {
      {"options", space.runtimes.value("options", json::array())},
      {"detection", space.runtimes.value("detection", json::object())},
      {"operations", space.runtimes.value("operations", json::array())},
  };
}

json& runtime_model_state(FakeSpace& space, const std::string& id) {
  json& all = space.runtimes;
  if (!all.contains("models")) all["models"] = json::object();
  if (!all["models"].contains(id)) {
    all["models"][id] = {{"revision", 1}, {"modelId", nullptr}, {"effort", nullptr}};
    // Codex runs already; Claude was updated since it was last confirmed
    // with a separate sign-in; the others were never used here.
    if (id == "codex") all["models"][id]["confirmed"] = "fp-codex-0.98.0";
    if (id == "claude") {
      all["models"][id]["confirmed"] = "fp-claude-2.2.0";
      all["models"][id]["loginSource"] = "isolated";
    }
  }
  return all["models"][id];
}

json engine_file(FakeSpace& space, const std::string& id) {
  static const std::map<std::string, std::string> versions = {
      {"codex", "0.98.0"}, {"claude", "2.3.1"}, {"opencode", "1.2.0"}};
  const auto found = versions.find(id);
  if (found == versions.end())
    return {{"use", "unavailable"},
            {"unavailableReason", "not_installed"},
            {"version", nullptr},
            {"path", nullptr},
            {"fingerprint", nullptr}};
  const json& state = runtime_model_state(space, id);
  const std::string fingerprint = "fp-" + id + "-" + found->second;
  const std::string confirmed = state.value("confirmed", "");
  const std::string use = confirmed == fingerprint ? "ready"
                          : confirmed.empty()      ? "confirm_first_use"
                                                   : "confirm_update";
  return {
      {"use", use},
      {"version", found->second},
      {"path", "/usr/local/bin/" + id},
      {"fingerprint", fingerprint},
      {"loginSource", state.value("loginSource", "host")},
  };
}

json* runtime_option(FakeSpace& space, const std::string& runtime_id) {
  if (!space.runtimes.contains("options")) return nullptr;
  for (auto& entry : space.runtimes["options"]) {
    if (entry.value("runtimeId", "") == runtime_id) return &entry;
  }
  return nullptr;
}

}  // namespace tavo::fake_engine
