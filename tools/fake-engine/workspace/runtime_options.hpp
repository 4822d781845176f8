#pragma once
// The runtimes a Workspace offers its colleagues: the sample options each
// Workspace starts with, and the `runtimes` record of its view. The settings
// page, the colleague panel and the runtime form all read the Workspace's
// options, so they agree on what is installed and at which version.
#include <nlohmann/json.hpp>
#include <string>

#include "workspace/fake_workspace.hpp"

namespace tavo::fake_engine {

void seed_runtimes(FakeSpace& space);
// True for an engine of the sample each Workspace starts with.
bool is_sample_runtime(const std::string& runtime_id);
// Makes the Workspace's option of `runtime_id` one this machine lacks.
void mark_runtime_missing(FakeSpace& space, const std::string& runtime_id);
nlohmann::json runtimes_record(const FakeSpace& space);
// The view's `runtimeOptions`: the built-in Pi, then each option with whether
// it is installed and its version.
nlohmann::json runtime_choices(const FakeSpace& space);
// True for Pi and for an option whose installation was found.
bool runtime_installed(const FakeSpace& space, const std::string& runtime_id);
// The option of `runtime_id`, or null when the Workspace offers none.
nlohmann::json* runtime_option(FakeSpace& space, const std::string& runtime_id);
// Per runtime: its model revision, the selected model and effort, and the
// engine file fingerprint the user last confirmed.
nlohmann::json& runtime_model_state(FakeSpace& space, const std::string& runtime_id);
// What the runtime form says about an engine file: "use", "version", "path",
// "fingerprint", "loginSource" and, when unavailable, "unavailableReason".
nlohmann::json engine_file(FakeSpace& space, const std::string& runtime_id);

}  // namespace tavo::fake_engine
