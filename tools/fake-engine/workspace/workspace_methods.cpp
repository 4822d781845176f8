/*
 * Lists, creates and selects Workspaces and colleagues, answering mostly with a view drawn from
 * the in-memory state. Calls that depend on the directory compare the caller's revision with the
 * current one, while selecting a colleague compares the space's generation.
 */
#include "workspace/workspace_methods.hpp"

#include <string>

#include "workspace/method_params.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

// Measured in bytes, and the same limit that renaming applies.
constexpr std::size_t kMaxLabelLength = 80;

void check_directory_revision(const MethodCall& call) {
  if (integer_param(call, "expectedRevision") != call.engine.workspace.revision) refuse("workspace_directory_changed");
}

json selected_view(const MethodCall& call, const FakeSpace& space) {
  // Needs selected_agent_id to name a colleague of this space, since the lookup's result is
  // dereferenced directly.
  return call.engine.workspace.view(space, *space.colleague(space.selected_agent_id));
}

}  // namespace

json workspace_list(const MethodCall& call) { return call.engine.workspace.directory(); }

json workspace_create(const MethodCall& call) {
  const std::string label = trimmed(string_param(call, "label"));
  // The label is judged before the revision, so a bad label is reported even to a caller whose
  // directory is stale.
  if (label.empty() || label.size() > kMaxLabelLength) refuse("workspace_create_invalid");
  check_directory_revision(call);
  auto& workspace = call.engine.workspace;
  const std::string id = workspace.add_space(label).workspace_id;
  workspace.revision += 1;
  call.engine.announce_change(id);
  return {{"workspaceId", id}};
}

json workspace_select(const MethodCall& call) {
  FakeSpace& space = space_of(call);
  check_directory_revision(call);
  auto& workspace = call.engine.workspace;
  // Selecting the active Workspace again announces nothing. A real switch leaves the directory
  // revision alone, so the number the caller holds stays good for its next call.
  if (workspace.active_workspace_id != space.workspace_id) {
    workspace.active_workspace_id = space.workspace_id;
    call.engine.announce_change(space.workspace_id);
  }
  return selected_view(call, space);
}

json workspace_settings_select(const MethodCall& call) {
  FakeSpace& space = space_of(call);
  check_directory_revision(call);
  return selected_view(call, space);
}

json workspace_agent_select(const MethodCall& call) {
  FakeSpace& space = space_of(call);
  if (string_param(call, "expectedGeneration") != space.resource_generation) refuse("workspace_generation_changed");
  FakeColleague& colleague = colleague_of(call, space);
  // Cleared even when this colleague is already selected, in which case no notice follows.
  colleague.unread_count = 0;
  if (space.selected_agent_id != colleague.agent_id) {
    space.selected_agent_id = colleague.agent_id;
    call.engine.announce_change(space.workspace_id, colleague.agent_id);
  }
  return call.engine.workspace.view(space, colleague);
}

json workspace_snapshot(const MethodCall& call) {
  FakeSpace& space = space_of(call);
  // Shows the named colleague without selecting it or clearing its unread count.
  return call.engine.workspace.view(space, colleague_of(call, space));
}

}  // namespace tavo::fake_engine
