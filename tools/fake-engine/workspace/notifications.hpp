#pragma once
// Notifications the engine pushes to the desktop.
#include <nlohmann/json.hpp>
#include <string>

#include "workspace/fake_workspace.hpp"

namespace tavo::fake_engine {

// The whole message: the method's default parameters for `workspace` (a
// valid change notice or preview record; {} for other methods) with
// `params_patch` applied as a JSON merge patch.
nlohmann::json notification_message(const std::string& method, const nlohmann::json& params_patch,
                                    const FakeWorkspace& workspace);

}  // namespace tavo::fake_engine
