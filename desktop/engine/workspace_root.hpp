#pragma once
// Proves that a Workspace root is private and well formed and that a live
// engine published a record of the expected protocol in it, and builds the
// connection the front end receives.
#include <cstdint>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "common/result.hpp"

namespace tavo::engine {

struct WorkspaceDevConnection {
  uint16_t port = 0;
  std::string token;
  std::string instance_id;
  std::string root;  // the root path as UTF-8 text
  bool synthetic_only = false;
  std::string execution_mode = "workspace";
};

// The answer's keys in the order the front end expects.
nlohmann::ordered_json to_json(const WorkspaceDevConnection& connection);

std::filesystem::path workspace_discovery_path(const std::filesystem::path& root);

// `engine` is the engine this desktop starts; a record whose process runs
// another executable is not a running engine.
Result<WorkspaceDevConnection> workspace_connection_at(const std::filesystem::path& root,
                                                       const std::filesystem::path& engine);

}  // namespace tavo::engine
