/*
 * Assembles the application's configuration from constants and looks up windows in it by label.
 * The updater settings take their endpoints from the stable channel, and a test build applies
 * environment overrides last, so they win over the constants.
 */
#include "config/app_config.hpp"

#include <cstdlib>

#include "build_settings.hpp"
#include "config/update_channel.hpp"

namespace tavo {
namespace {

WindowConfig main_window_config() {
  WindowConfig w;
  w.label = "main";
  w.create = false;
  w.url = "index.html";
  w.title = "Tavo";
  w.width = 1100;
  w.height = 760;
  w.min_width = 720;
  w.min_height = 480;
  return w;
}

nlohmann::json updater_settings() {
  nlohmann::json endpoints = nlohmann::json::array();
  // If the channel lookup failed, the endpoint list would stay empty and no error would be raised
  // here.
  if (auto stable = update_channel::endpoints("stable")) {
    for (const auto& e : stable.value()) endpoints.push_back(e);
  }
  return {{"endpoints", std::move(endpoints)}, {"pubkey", build::updater_pubkey}};
}

#ifdef TAVO_TEST_BUILD
// Test seams: lets one test build exercise the lab, candidate and
// endpoint-mismatch paths.
Status apply_test_overrides(AppConfig& config) {
  // An empty variable counts as unset.
  if (const char* id = std::getenv("TAVO_TEST_IDENTIFIER"); id && *id) config.identifier = id;
  if (const char* plugins = std::getenv("TAVO_TEST_PLUGINS")) {
    // The false argument turns off exceptions; bad JSON comes back as a discarded value.
    auto parsed = nlohmann::json::parse(plugins, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return fail("TAVO_TEST_PLUGINS is not a JSON object");
    // Replaces the whole map without merging, so an object lacking "updater" leaves no updater
    // settings.
    config.plugins = std::move(parsed);
  }
  return {};
}
#endif

}  // namespace

Result<AppConfig> build_app_config() {
  AppConfig config;
  config.product_name = "Tavo";
  // The package entry below and desktop_version repeat this text; change them together.
  config.version = "1.2.1";
  config.identifier = "com.quarnel.tavo";
  config.package = {"Tavo", "1.2.1", "Quarnel",
                    "Desktop shell over `tavo serve` \xE2\x80\x94 it speaks WebSocket JSON-RPC 2.0."};
  config.windows.push_back(main_window_config());
  config.plugins = {{"updater", updater_settings()}};
#ifdef TAVO_TEST_BUILD
  if (auto overridden = apply_test_overrides(config); !overridden) return std::move(overridden).take_error();
#endif
  return config;
}

// The pointer refers into config.windows and is valid until that vector changes or is destroyed.
// With duplicate labels the first wins; null means no match.
const WindowConfig* find_window_config(const AppConfig& config, std::string_view label) {
  for (const auto& w : config.windows) {
    if (w.label == label) return &w;
  }
  return nullptr;
}

}  // namespace tavo
