#pragma once
// Colleague schedules in the feature list, and the Workspace's work records.
#include <map>
#include <string>

#include "workspace/workspace_engine.hpp"

namespace tavo::fake_engine {

void add_schedule_methods(std::map<std::string, MethodEntry>& table);

}  // namespace tavo::fake_engine
