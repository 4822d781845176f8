#pragma once
// Preferences, activity and the update lease: engine-wide, not per Workspace.
#include <map>
#include <string>

#include "workspace/workspace_engine.hpp"

namespace tavo::fake_engine {

void add_preference_methods(std::map<std::string, MethodEntry>& table);

}  // namespace tavo::fake_engine
