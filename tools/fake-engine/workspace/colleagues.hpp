#pragma once
// A colleague's settings: runtime, runtime form, permission tier, archive
// state and persona, each guarded by its configuration revision and epoch.
#include <map>
#include <string>

#include "workspace/workspace_engine.hpp"

namespace tavo::fake_engine {

void add_colleague_methods(std::map<std::string, MethodEntry>& table);

}  // namespace tavo::fake_engine
