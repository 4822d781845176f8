#pragma once
// The settings pages' method families, and their shared state, seeded from
// the scenario's "settingsPages" object on first use:
//
//   "settingsPages": {
//     "codingEditable": false,      the process environment fixes the
//                                   coding worker
//     "computerModeEditable": false,  a launch variable fixes the Computer
//                                   Use mode
//     "credential": "missing" | "environment",   the TypeSafe key at start
//                                   ("stored" otherwise)
//     "zeda": "ready" | "error"     the local decision engine is supported:
//                                   it starts "missing" and a confirmed
//                                   preparation ends so after two seconds
//   }
#include "legacy/legacy_engine.hpp"

namespace tavo::fake_engine {

SettingsPagesState& pages_of(LegacyEngine& engine);
// A boolean of the "settingsPages" object, `fallback` when absent.
bool pages_flag(const LegacyEngine& engine, const char* key, bool fallback);
std::string pages_text(const LegacyEngine& engine, const char* key, const std::string& fallback);

void add_coding_methods(LegacyMethodTable& table);
void add_safety_methods(LegacyMethodTable& table);
void add_learning_methods(LegacyMethodTable& table);
void add_plugin_switch_methods(LegacyMethodTable& table);

}  // namespace tavo::fake_engine
