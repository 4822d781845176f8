/*
 * Builds the configuration on a thread of its own, then decides whether the process may go on. An
 * outcome from apply_startup_gates carries the exit status and the text to print; nullopt means
 * continue with the configuration as changed in place. The candidate gate runs last and only for
 * its own identifier, checking the environment and directories before anything is started.
 */
#include "shell/startup_gates.hpp"

#include <pthread.h>

#include <cstdlib>
#include <exception>
#include <filesystem>

#include "common/home.hpp"
#include "common/path_components.hpp"
#include "config/update_channel.hpp"
#include "engine/legacy_source.hpp"
#include "engine/private_document.hpp"

namespace tavo::shell {
namespace {

constexpr size_t context_stack_bytes = 8 * 1024 * 1024;

// Lives on the starting thread's stack. The result stays empty until the worker stores one, which
// lets the caller tell "nothing produced" from "produced an error".
struct ContextJob {
  std::optional<Result<AppConfig>> result;
};

void* build_context(void* raw) {
  auto* job = static_cast<ContextJob*>(raw);
  // An exception leaving a thread's start routine would end the process, so standard exceptions
  // are turned into a failed result that the caller can print.
  try {
    job->result = build_app_config();
  } catch (const std::exception& e) {
    job->result = Result<AppConfig>(fail(e.what()));
  }
  return nullptr;
}

// Status 101 means the endpoints could not be obtained, 2 that the configured ones were read but
// do not match the contract, and 0 that all checks passed. On success the JSON line lists the
// "stable" channel's endpoints, not the configured ones.
std::optional<GateOutcome> endpoint_diagnostics(const AppConfig& config) {
  auto configured = update_channel::release_updater_endpoints(config.plugins);
  if (!configured) {
    return GateOutcome{
        101, "",
        "release updater endpoint diagnostics require valid generated configuration: " + configured.error() + "\n"};
  }
  if (!update_channel::meets_release_contract(configured.value())) {
    return GateOutcome{2, "", "generated updater endpoints do not match the release contract\n"};
  }
  auto stable = update_channel::endpoints("stable");
  if (!stable) return GateOutcome{101, "", "valid update channel: " + stable.error() + "\n"};
  return GateOutcome{0, nlohmann::json(stable.value()).dump() + "\n", ""};
}

}  // namespace

Result<AppConfig> build_context_on_large_stack() {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_t thread;
  ContextJob job;
  // The && skips pthread_create when the stack size is refused, so a thread exists to be named and
  // joined only if started is true. The attributes can be destroyed right after, since a created
  // thread no longer depends on them.
  const bool started = pthread_attr_setstacksize(&attr, context_stack_bytes) == 0 &&
                       pthread_create(&thread, &attr, build_context, &job) == 0;
  pthread_attr_destroy(&attr);
  if (!started) return fail("unable to create thread with 8MiB stack");
  pthread_setname_np(thread, "tavo-context");
  // The worker writes into the local job, so the join has to come before the result is read and
  // before this function returns.
  pthread_join(thread, nullptr);
  if (!job.result) return fail("failed to create the generated application context");
  if (!job.result->ok()) return fail("failed to create the generated application context: " + job.result->error());
  return std::move(*job.result).value();
}

std::optional<GateOutcome> apply_startup_gates(AppConfig& config, const std::vector<std::string>& args) {
  // Comes first, so this identifier ends the run even when the endpoint switch is given.
  if (config.identifier == lab_identifier) {
    return GateOutcome{
        0, "", "Workspace Lab was not started with its isolated fixture/Home; no fallback startup was performed\n"};
  }
  for (const auto& arg : args) {
    // Answers before the endpoints are replaced below, so the diagnostics see the configuration as
    // it was generated.
    if (arg == endpoint_smoke_switch) return endpoint_diagnostics(config);
  }
  auto stable = update_channel::endpoints("stable");
  if (!stable) return GateOutcome{0, "", "Invalid Tavo update routing\n"};
  // Replaces the endpoints only inside an existing updater object; a configuration without one is
  // left without one.
  if (config.plugins.is_object() && config.plugins.contains("updater") && config.plugins["updater"].is_object()) {
    config.plugins["updater"]["endpoints"] = stable.value();
  }
  if (config.identifier == redesign_candidate_identifier) {
    if (auto gate = redesign_candidate_gate(); !gate) {
      // A refusal exits with status 0 and explains itself on stderr, so the status alone does not
      // tell it from a normal run.
      return GateOutcome{0, "", gate.error() + "; candidate was not started\n"};
    }
  }
  return std::nullopt;
}

Status redesign_candidate_gate() {
  const char* root_value = std::getenv("TAVO_DESKTOP_WORKSPACE_ROOT");
  if (root_value == nullptr) return fail("Redesign candidate requires its explicit private Workspace root");
  const std::filesystem::path root(root_value);
  if (auto checked = engine::checked_workspace_dev_directory(root); !checked) return checked;
  auto temp = canonical_path(process_temp_directory());
  if (!temp) return fail("Cannot verify candidate temporary root");
  auto home = user_home();
  if (!home) return std::move(home).take_error();
  if (auto checked = engine::checked_workspace_dev_directory(*home); !checked) return checked;
  // Root and home sit side by side in one temporary directory of their own.
  if (!lies_under(root, *temp) || !lies_under(*home, *temp) || same_components(root, *home) ||
      parent_components(root) != parent_components(*home)) {
    return fail("Redesign candidate must use its own temporary Workspace Home");
  }
  auto account = os_account_identity();
  if (!account) return std::move(account).take_error();
  std::optional<std::filesystem::path> explicit_source;
  if (const char* source = std::getenv("TAVO_DESKTOP_LEGACY_SOURCE_HOME"))
    explicit_source = std::filesystem::path(source);
  // Only success or failure matters here; the path found is not kept. The lookup starts from the
  // operating system account's home, not the home checked above, and explicit_source stays empty
  // when the variable is unset.
  if (auto legacy = engine::legacy_source_home(account->home, true, explicit_source); !legacy) {
    return std::move(legacy).take_error();
  }
  return {};
}

}  // namespace tavo::shell
