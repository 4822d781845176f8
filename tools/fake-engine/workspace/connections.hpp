#pragma once
// Model connections of a Workspace, guarded by the connections' revision.
#include <map>
#include <string>

#include "workspace/workspace_engine.hpp"

namespace tavo::fake_engine {

void add_connection_methods(std::map<std::string, MethodEntry>& table);

}  // namespace tavo::fake_engine
