/*
 * Renames a Workspace and gathers the other settings handlers into the method table, each group
 * adding its own entries to the same map.
 */
#include "workspace/settings.hpp"

#include "workspace/colleagues.hpp"
#include "workspace/connections.hpp"
#include "workspace/extensions.hpp"
#include "workspace/method_params.hpp"
#include "workspace/preferences.hpp"
#include "workspace/runtimes.hpp"
#include "workspace/schedules.hpp"

namespace tavo::fake_engine {
namespace {

// Counts bytes, not characters: 40 two-byte UTF-8 letters fit, 41 do not. The create method has
// its own constant of the same value, so change both together.
constexpr std::size_t kMaxLabelLength = 80;

nlohmann::json rename(const MethodCall& call) {
  FakeSpace& space = current_space(call);
  auto& workspace = call.engine.workspace;
  // The guard is the revision of the whole directory, so creating or renaming another Workspace
  // also makes the caller's number stale.
  if (integer_param(call, "expectedRevision") != workspace.revision) refuse("workspace_directory_changed");
  const std::string label = trimmed(string_param(call, "label"));
  if (label.empty() || label.size() > kMaxLabelLength) refuse("workspace_create_invalid");
  space.label = label;
  workspace.revision += 1;
  call.engine.announce_change(space.workspace_id);
  return nullptr;
}

}  // namespace

void add_settings_methods(std::map<std::string, MethodEntry>& table) {
  table.insert({"workspace.rename", {"", rename}});
  add_connection_methods(table);
  add_runtime_methods(table);
  add_colleague_methods(table);
  add_extension_methods(table);
  add_preference_methods(table);
  add_schedule_methods(table);
}

}  // namespace tavo::fake_engine
