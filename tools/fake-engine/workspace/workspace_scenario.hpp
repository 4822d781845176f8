#pragma once
// The Workspace generation's part of the scenario: what `initialize`
// announces, the method scripts, and the data its Workspaces start with.
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "base/scenario.hpp"
#include "jsonrpc/method_scripts.hpp"
#include "workspace/media_scenario.hpp"

namespace tavo::fake_engine {

struct WorkspaceScenario {
  std::vector<std::string> capabilities = {"workspace.v1", "workspace.i18n.v1", "workspace.message-timing.v1",
                                           "workspace.assistant-preview.v1"};
  // Nothing: `initialize` leaves the field out. Linux has no system write
  // protection, so the default offers the controlled tier alone.
  std::optional<nlohmann::json> runtime_platform =
      nlohmann::json{{"writeProtection", "none"}, {"permissionTiers", {"controlled"}}};
  RpcScripts scripts;
  // The media items served over HTTP.
  MediaItems media;
  // The conversation turn script of each accepted request, in order; the
  // last repeats ("reply" when empty).
  std::vector<std::string> turns;
  // Path named in a message -> what `workspace.media.describe` answers for it.
  std::map<std::string, nlohmann::json> media_paths;
  // Display name of a colleague of the first Workspace -> its history, in
  // place of the sample one.
  std::map<std::string, nlohmann::json> histories;
  // Per Workspace label: "role" ("" for none), "connectionFlags" (the store's
  // flags), "connections" (replacing the sample list) and "missingRuntimes"
  // (ids of sample engines this machine lacks, such as "claude": not
  // installed on the settings page, in the colleague panel and the form).
  std::map<std::string, nlohmann::json> space_setup;
};

// Reads "capabilities", "runtimePlatform", the method scripts, "media",
// "mediaPaths", "histories", "turns" and "spaces" from the scenario
// document. Throws std::runtime_error for a mistyped key or an unreadable
// media file.
WorkspaceScenario load_workspace_scenario(const Scenario& scenario);

}  // namespace tavo::fake_engine
