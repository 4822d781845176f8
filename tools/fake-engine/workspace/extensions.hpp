#pragma once
// Extensions of a Workspace and its colleagues, changed through proposals
// the user approves, and the owner's review of tool servers.
#include <map>
#include <string>

#include "workspace/workspace_engine.hpp"

namespace tavo::fake_engine {

void add_extension_methods(std::map<std::string, MethodEntry>& table);

}  // namespace tavo::fake_engine
