#pragma once
// Our webview application layer: windows from the configuration, the command
// bridge, run events and the window-state store, over GTK 3 and WebKitGTK.
// This header is free of GTK so the shell can include it anywhere.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "commands/app_port.hpp"
#include "commands/command.hpp"
#include "common/result.hpp"
#include "common/runtime.hpp"
#include "config/app_config.hpp"

namespace tavo::platform {

enum class RunEvent { Ready, Exit };

class Application;

using RunEventHandler = std::function<void(Application&, RunEvent)>;
// Answers true when it took the call (and will reply), false for an unknown name.
using InvokeHandler = std::function<bool(CommandCall)>;

struct WindowStateOptions {
  std::function<bool(std::string_view label)> filter;
};

struct AppDefinition {
  AppConfig config;
  std::function<void(Application&)> setup;
  InvokeHandler invoke;
  WindowStateOptions window_state;
};

class Application : public AppPort {
 public:
  // Runs the event loop; returns when the application has exited.
  virtual void run(RunEventHandler on_event) = 0;
  virtual Runtime& runtime() = 0;
};

// Initialises GTK and builds the application; fails without a display.
Result<std::unique_ptr<Application>> build_application(int& argc, char**& argv, AppDefinition definition);

}  // namespace tavo::platform
