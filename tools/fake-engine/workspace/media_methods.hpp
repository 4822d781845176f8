#pragma once
// The media methods: a path named in a message is registered or described by
// the scenario's "mediaPaths" table (path -> the description the Core would
// answer); a path the table does not hold was moved or deleted.
#include <map>
#include <string>

#include "workspace/workspace_engine.hpp"

namespace tavo::fake_engine {

void add_media_methods(std::map<std::string, MethodEntry>& table);

}  // namespace tavo::fake_engine
