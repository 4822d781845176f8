/*
 * Takes the process from launch to exit status. The configuration is built first, then the startup
 * gates may change it or end the run, and only then is it moved into the application definition
 * along with the callbacks. The Ready event creates and shows the main window and then checks its
 * place on screen; the Exit event cleans up crash tracking, staged images and owned panels.
 */
#include "shell/startup.hpp"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "commands/app_state.hpp"
#include "common/memory_release.hpp"
#include "crash/crash_storage.hpp"
#include "crash/crash_tracking.hpp"
#include "panels/owned_panels.hpp"
#include "platform/application.hpp"
#include "shell/dispatcher.hpp"
#include "shell/main_window.hpp"
#include "shell/startup_gates.hpp"
#include "shell/window_geometry.hpp"
#include "update/image_install.hpp"

namespace tavo::shell {
namespace {

bool should_track_window_state(std::string_view label) { return label == "main"; }

void setup_app(platform::Application& app) {
  const std::string& id = app.config().identifier;
  // The identifier alone does not turn isolation on: the environment variable must be present too,
  // though even an empty value counts. Any other identifier gives false whatever the environment
  // holds.
  const bool candidate = id == redesign_candidate_identifier || id == workspace_v1_candidate_identifier;
  LOCAL_CANDIDATE_ISOLATION.store(candidate && std::getenv("TAVO_DESKTOP_WORKSPACE_ROOT") != nullptr);
  // A failure here is only printed; the application starts without crash tracking.
  if (auto tracking = crash::initialize_crash_tracking(app); !tracking) {
    std::fprintf(stderr, "Tavo crash tracking could not start: %s\n", tracking.error().c_str());
  }
}

void on_ready(platform::Application& app) {
  auto window = get_or_create_main_window(app);
  if (!window) {
    std::fprintf(stderr, "main window startup creation failed: %s\n", window.error().c_str());
    return;
  }
  if (auto shown = window.value()->show(); !shown) {
    std::fprintf(stderr, "main window startup visibility failed: %s\n", shown.error().c_str());
    return;
  }
  // Runs only after show has succeeded. A failed recovery is reported and the window is left as it
  // is.
  auto recovered = recover_main_window_if_offscreen(*window.value(), [&app] { return app.save_window_state(); });
  if (!recovered) std::fprintf(stderr, "main window visibility recovery failed: %s\n", recovered.error().c_str());
}

void on_exit(platform::Application& app) {
  crash::clear_crash_tracking(app);
  // An update downloaded and never installed, or still downloading, goes.
  update::remove_staged_images();
  panels::kill_owned_panels(panels::owned_panels().snapshot());
}

}  // namespace

int run(int argc, char** argv) {
  give_large_buffers_back_when_freed();
  auto context = build_context_on_large_stack();
  if (!context) {
    std::fprintf(stderr, "%s\n", context.error().c_str());
    return 101;
  }
  AppConfig config = std::move(context).value();
  const std::vector<std::string> args(argv, argv + argc);
  // Runs before the application is built, so an outcome ends the process without opening a window.
  // The gates take config by reference and may rewrite its updater endpoints, so the move below
  // has to come after them.
  if (auto outcome = apply_startup_gates(config, args)) {
    std::fputs(outcome->out.c_str(), stdout);
    std::fputs(outcome->err.c_str(), stderr);
    std::fflush(stdout);
    return outcome->status;
  }

  platform::AppDefinition definition;
  definition.config = std::move(config);
  definition.setup = setup_app;
  definition.invoke = [](CommandCall call) { return dispatch_command(std::move(call)); };
  // The filter limits saved window state to "main"; every other label answers false.
  definition.window_state.filter = should_track_window_state;
  auto app = platform::build_application(argc, argv, std::move(definition));
  if (!app) {
    std::fprintf(stderr, "the Tavo application could not be built: %s\n", app.error().c_str());
    return 101;
  }
  app.value()->run([](platform::Application& running, platform::RunEvent event) {
    if (event == platform::RunEvent::Ready) on_ready(running);
    if (event == platform::RunEvent::Exit) on_exit(running);
  });
  // Reached whatever on_ready reported: a main window that could not be created is printed to
  // stderr but does not change this status.
  return 0;
}

}  // namespace tavo::shell
