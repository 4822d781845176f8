/*
 * Reads typed values from the scenario's `settingsPages` object and seeds the pages' state from
 * them. The two readers answer the fallback for an absent key and report a wrong type through
 * `bad_key`. `pages_of` seeds on its first call; the `seeded` flag keeps later calls from
 * overwriting what has changed since.
 */
#include "legacy/settings_pages.hpp"

#include "base/scenario_keys.hpp"
#include "legacy/method_families.hpp"

namespace tavo::fake_engine {

bool pages_flag(const LegacyEngine& engine, const char* key, bool fallback) {
  const auto* value = member(engine.scenario.settings_pages, key);
  if (!value) return fallback;
  if (!value->is_boolean()) bad_key(std::string("legacy.settingsPages.") + key, "a boolean");
  return value->get<bool>();
}

std::string pages_text(const LegacyEngine& engine, const char* key, const std::string& fallback) {
  const auto* value = member(engine.scenario.settings_pages, key);
  if (!value) return fallback;
  if (!value->is_string()) bad_key(std::string("legacy.settingsPages.") + key, "a string");
  return value->get<std::string>();
}

SettingsPagesState& pages_of(LegacyEngine& engine) {
  auto& pages = engine.state.pages;
  if (pages.seeded) return pages;
  pages.seeded = true;
  pages.credential = pages_text(engine, "credential", "stored");
  // Any non-empty text moves the status from "unsupported" to "missing"; the text itself is not
  // kept here.
  if (!pages_text(engine, "zeda", "").empty()) pages.zeda_status = "missing";
  return pages;
}

void add_settings_page_methods(LegacyMethodTable& table) {
  add_coding_methods(table);
  add_safety_methods(table);
  add_learning_methods(table);
  add_plugin_switch_methods(table);
}

}  // namespace tavo::fake_engine
