#pragma once
// The runtimes a Workspace offers its colleagues: the sample options each
// Workspace starts with, and the `runtimes` record of its view.
#include <nlohmann/json.hpp>
#include <string>

#include "workspace/fake_workspace.hpp"

namespace tavo::fake_engine {

void seed_runtimes(FakeSpace& space);
nlohmann::json runtimes_record(const FakeSpace& space);
// The option of `runtime_id`, or null when the Workspace offers none.
nlohmann::json* runtime_option(FakeSpace& space, const std::string& runtime_id);
// Per runtime: its model revision, the selected model and effort, and the
// engine file fingerprint the user last confirmed.
nlohmann::json& runtime_model_state(FakeSpace& space, const std::string& runtime_id);
// What the runtime form says about an engine file: "use", "version", "path",
// "fingerprint", "loginSource" and, when unavailable, "unavailableReason".
nlohmann::json engine_file(FakeSpace& space, const std::string& runtime_id);

}  // namespace tavo::fake_engine
