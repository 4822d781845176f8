#pragma once
// The directory and view methods, served from the in-memory Workspaces.
#include <nlohmann/json.hpp>

#include "workspace/workspace_engine.hpp"

namespace tavo::fake_engine {

nlohmann::json workspace_list(const MethodCall& call);
// {label, expectedRevision} -> {workspaceId}
nlohmann::json workspace_create(const MethodCall& call);
// {workspaceId, expectedRevision} -> the view; makes the Workspace the active one.
nlohmann::json workspace_select(const MethodCall& call);
// As `workspace.select`, for the settings dialog's own connection; changes nothing.
nlohmann::json workspace_settings_select(const MethodCall& call);
// {workspaceId, expectedGeneration, agentId} -> the view with that colleague selected.
nlohmann::json workspace_agent_select(const MethodCall& call);
// {workspaceId, agentId} -> that colleague's view.
nlohmann::json workspace_snapshot(const MethodCall& call);

}  // namespace tavo::fake_engine
