#pragma once
// What the engine keeps for the settings pages: the coding worker choice,
// the Computer Use policy, the Action Guard settings with the local decision
// engine's preparation, the learning ledger and the plugin switches.
#include <chrono>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace tavo::fake_engine {

struct SettingsPagesState {
  long long coding_revision = 0;
  std::string coding_executor = "auto";
  std::string computer_mode = "off";
  std::vector<std::string> computer_apps = {"Files"};
  bool browser_installed = false;
  std::string decision_engine = "off";
  std::string decision_mode = "shadow";
  std::string decision_model = "jev-latest";
  std::string decision_base_url = "https://typesafe.invalid/v1";
  std::string credential = "stored";
  // "unsupported", "missing", "preparing", "ready" or "error".
  std::string zeda_status = "unsupported";
  std::chrono::steady_clock::time_point zeda_since;
  std::vector<nlohmann::json> learnings;
  long long learning_version = 0;
  // Plugins switched by `plugins.set`, by name.
  std::map<std::string, bool> plugin_enabled;
  bool seeded = false;
};

}  // namespace tavo::fake_engine
