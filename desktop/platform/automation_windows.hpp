#pragma once
// Hands webviews to an automation driver: the main window first, then a
// fresh window with the bridge for each further browsing context, so tests
// can show that only "main" is answered.
#include <functional>

#include "config/app_config.hpp"
#include "platform/window_registry.hpp"

namespace tavo::platform {

class AutomationWindows {
 public:
  using CreateWindow = std::function<bool(const WindowConfig&)>;

  AutomationWindows(const AppConfig& config, WindowRegistry& windows, CreateWindow create)
      : config_(config), windows_(windows), create_(std::move(create)) {}

  WebKitWebView* next_web_view();

 private:
  const AppConfig& config_;
  WindowRegistry& windows_;
  CreateWindow create_;
  bool main_given_ = false;
  int extra_windows_ = 0;
};

}  // namespace tavo::platform
