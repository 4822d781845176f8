// Computer Use's policy and browser control, and Action Guard: the decision
// engine, its write-only TypeSafe key, a connection test and the local
// engine's preparation, which moves on by itself after two seconds.
#include <chrono>
#include <set>

#include "jsonrpc/rpc_params.hpp"
#include "legacy/settings_pages.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

constexpr auto kPreparation = std::chrono::seconds(2);
const std::set<std::string> kModes = {"off", "read", "click", "full"};
const std::set<std::string> kEngines = {"off", "typesafe", "zeda-mlx"};
const std::set<std::string> kGuardModes = {"shadow", "advisory", "enforce"};

// Both get and save answer with this record, so a save replies with the state it has just written.
// The browser's version appears only once it is installed, and enabled simply follows installed.
json computer(LegacyEngine& engine) {
  const auto& pages = pages_of(engine);
  json browser = {{"installed", pages.browser_installed}, {"enabled", pages.browser_installed}};
  if (pages.browser_installed) browser["version"] = "0.4.1";
  return {{"mode", pages.computer_mode},
          {"apps", pages.computer_apps},
          {"modeEditable", pages_flag(engine, "computerModeEditable", true)},
          {"appsEditable", true},
          {"platform", "linux"},
          {"backend", "at-spi"},
          {"browser", browser}};
}

json computer_get(const LegacyCall& call) {
  optional_string_param(call.params, "cwd");
  return computer(call.engine);
}

// The input is gathered in locals and checked before any field changes, so a refused call alters
// nothing. On success the app list is replaced as a whole, not merged; an empty array clears it.
json computer_save(const LegacyCall& call) {
  optional_string_param(call.params, "cwd");
  const auto mode = string_param(call.params, "mode");
  const auto apps = call.params.find("apps");
  if (!kModes.contains(mode) || apps == call.params.end() || !apps->is_array()) refuse_params();
  std::vector<std::string> names;
  for (const auto& app : *apps) {
    if (!app.is_string()) refuse_params();
    names.push_back(app.get<std::string>());
  }
  auto& pages = pages_of(call.engine);
  // With the mode fixed, a call that repeats the current mode still passes, which lets the app
  // list be saved alone.
  if (mode != pages.computer_mode && !pages_flag(call.engine, "computerModeEditable", true)) {
    fail(-32003, "TAVO_COMPUTER_USE fixes the Computer Use mode");
  }
  pages.computer_mode = mode;
  pages.computer_apps = names;
  return computer(call.engine);
}

json browser_install(const LegacyCall& call) {
  pages_of(call.engine).browser_installed = true;
  return {{"plugin", {{"enabled", true}, {"version", "0.4.1"}}}, {"restartRequired", true}};
}

// A preparation under way ends as the scenario says once its time is up.
json zeda(LegacyEngine& engine) {
  auto& pages = pages_of(engine);
  // No timer runs: the status moves on only when something calls this function. A preparation
  // started at second 10 still reads as preparing at 11.9 and is settled by the first call at 12
  // or later. steady_clock keeps a change of the system time from shortening or stretching the
  // wait.
  if (pages.zeda_status == "preparing" && std::chrono::steady_clock::now() - pages.zeda_since >= kPreparation) {
    pages.zeda_status = pages_text(engine, "zeda", "ready") == "error" ? "error" : "ready";
  }
  json record = {{"status", pages.zeda_status},
                 {"supported", pages.zeda_status != "unsupported"},
                 {"model", "zeda-mlx-0.2.0-multilingual"}};
  if (pages.zeda_status == "error") record["error"] = "Zeda preparation failed: checkpoint could not be verified";
  return record;
}

// Reading this record can also change state, because zeda may finish a preparation that is due. A
// credential from the environment is shown as not editable.
json decision(LegacyEngine& engine) {
  const auto& pages = pages_of(engine);
  const bool from_environment = pages.credential == "environment";
  return {{"engine", pages.decision_engine},
          {"mode", pages.decision_mode},
          {"model", pages.decision_model},
          {"baseURL", pages.decision_base_url},
          {"credential", pages.credential},
          {"engineEditable", true},
          {"modeEditable", true},
          {"modelEditable", true},
          {"baseURLEditable", true},
          {"credentialEditable", !from_environment},
          {"zeda", zeda(engine)}};
}

// A key is accepted when it looks like one; a refusal repeats it, as a
// careless service would, so the desktop must keep it out of sight.
bool plausible_key(const std::string& key) { return key.rfind("ts-", 0) == 0; }

json decision_get(const LegacyCall& call) {
  optional_string_param(call.params, "cwd");
  return decision(call.engine);
}

// Saves all fields together once the checks have passed. Without apiKey and clearApiKey the
// credential stays as it was; with a key only the word "stored" is kept, not the key itself.
json decision_save(const LegacyCall& call) {
  optional_string_param(call.params, "cwd");
  const auto engine_name = string_param(call.params, "engine");
  const auto mode = string_param(call.params, "mode");
  const auto model = string_param(call.params, "model");
  const auto base_url = string_param(call.params, "baseURL");
  const auto key = optional_string_param(call.params, "apiKey");
  const bool clear = call.params.contains("clearApiKey") && bool_param(call.params, "clearApiKey");
  if (!kEngines.contains(engine_name) || !kGuardModes.contains(mode)) refuse_params();
  // The pairing needs its own check because both names are valid alone: zeda-mlx with enforce
  // passes the sets above and is stopped here.
  if (engine_name == "zeda-mlx" && mode != "shadow") fail(-32602, "Zeda is limited to shadow mode");
  if (key && !plausible_key(*key)) fail(-32011, "TypeSafe rejected the key " + *key);
  auto& pages = pages_of(call.engine);
  pages.decision_engine = engine_name;
  pages.decision_mode = mode;
  pages.decision_model = model;
  pages.decision_base_url = base_url;
  if (key) pages.credential = "stored";
  // Clearing comes second, so a call with both a new key and clearApiKey true ends with the
  // credential missing.
  if (clear) pages.credential = "missing";
  return decision(call.engine);
}

// An unprepared engine or a refused key comes back as a normal result with ok false, not as a
// failed call. A key given here is tried without being stored.
json decision_test(const LegacyCall& call) {
  optional_string_param(call.params, "cwd");
  const auto engine_name = string_param(call.params, "engine");
  const auto key = optional_string_param(call.params, "apiKey");
  auto& pages = pages_of(call.engine);
  if (engine_name == "zeda-mlx") {
    // Asking through zeda instead of reading zeda_status lets a preparation whose two seconds are
    // over count as ready.
    if (zeda(call.engine)["status"] != "ready")
      return {{"ok", false}, {"error", "Prepare the local Zeda engine first"}};
    return {
        {"ok", true}, {"model", "zeda-mlx-0.2.0"}, {"decision", "review"}, {"confidence", 0.61}, {"elapsedMs", 340}};
  }
  if (key && !plausible_key(*key)) return {{"ok", false}, {"error", "TypeSafe rejected the key " + *key}};
  // A key in the call takes precedence; the saved credential matters only without one.
  if (!key && pages.credential == "missing") return {{"ok", false}, {"error", "No TypeSafe credential"}};
  const auto model = call.params.value("model", pages.decision_model);
  return {{"ok", true}, {"model", model}, {"decision", "allow"}, {"confidence", 0.834}, {"elapsedMs", 120}};
}

json zeda_prepare(const LegacyCall& call) {
  if (!bool_param(call.params, "confirmDownload")) fail(-32602, "the download must be confirmed");
  auto& pages = pages_of(call.engine);
  if (pages.zeda_status == "unsupported") fail(-32004, "Zeda-MLX requires Apple Silicon / macOS 14+");
  // Repeating the call during a preparation must not reset zeda_since, or frequent callers would
  // never see it end. A finished engine stays ready, and one in error starts anew.
  if (pages.zeda_status != "preparing" && pages.zeda_status != "ready") {
    pages.zeda_status = "preparing";
    pages.zeda_since = std::chrono::steady_clock::now();
  }
  return zeda(call.engine);
}

}  // namespace

void add_safety_methods(LegacyMethodTable& table) {
  table["settings.computer.get"] = computer_get;
  table["settings.computer.save"] = computer_save;
  table["settings.computer.browser.install"] = browser_install;
  table["settings.decision.get"] = decision_get;
  table["settings.decision.save"] = decision_save;
  table["settings.decision.test"] = decision_test;
  table["settings.decision.zeda.prepare"] = zeda_prepare;
}

}  // namespace tavo::fake_engine
