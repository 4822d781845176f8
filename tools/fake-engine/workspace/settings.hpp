#pragma once
// The settings methods: connections, runtimes, colleagues' settings,
// extensions and their review, preferences, activity and the update lease.
// Every write checks its guards and announces the change.
#include <map>
#include <string>

#include "workspace/workspace_engine.hpp"

namespace tavo::fake_engine {

void add_settings_methods(std::map<std::string, MethodEntry>& table);

}  // namespace tavo::fake_engine
