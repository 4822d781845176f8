#pragma once
// Local agent runtimes: detection, installation proposals, model lists, the
// runtime form's options and the proxy they use.
#include <map>
#include <string>

#include "workspace/workspace_engine.hpp"

namespace tavo::fake_engine {

void add_runtime_methods(std::map<std::string, MethodEntry>& table);

}  // namespace tavo::fake_engine
