#pragma once
// The configuration carried by the executable: identity, the one window, the
// plugins' settings and the package information. Built once at start-up.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/result.hpp"

namespace tavo {

struct WindowConfig {
  std::string label;
  bool create = false;
  std::string url;
  std::string title;
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t min_width = 0;
  uint32_t min_height = 0;
  bool center = false;
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  bool fullscreen = false;
  bool maximized = false;
  bool focus = true;
  bool visible = true;
  bool decorations = true;
  bool transparent = false;
  bool always_on_top = false;
  bool skip_taskbar = false;
  bool drag_drop_enabled = true;
  bool incognito = false;
  bool zoom_hotkeys_enabled = false;
  bool javascript_disabled = false;
};

struct PackageInfo {
  std::string name;
  std::string version;
  std::string authors;
  std::string description;
};

struct AppConfig {
  std::string product_name;
  std::string version;
  std::string identifier;
  PackageInfo package;
  std::vector<WindowConfig> windows;
  // Plugin name to its settings; only "updater" is configured.
  nlohmann::json plugins = nlohmann::json::object();
};

// The identifiers that change how start-up behaves.
inline constexpr const char* lab_identifier = "com.quarnel.tavo.workspace-lab";
inline constexpr const char* redesign_candidate_identifier = "com.quarnel.tavo.redesign-candidate";
inline constexpr const char* workspace_v1_candidate_identifier = "com.quarnel.tavo.workspace-v1-candidate";

// Builds the constant configuration. A test build may take the identifier
// and the updater endpoints from the environment.
Result<AppConfig> build_app_config();

const WindowConfig* find_window_config(const AppConfig& config, std::string_view label);

}  // namespace tavo
