/*
 * Gives out the main window's webview once, creating the window if needed, then copies of its
 * configuration labelled from "automation-1" on.
 */
#include "platform/automation_windows.hpp"

#include <string>

namespace tavo::platform {

WebKitWebView* AutomationWindows::next_web_view() {
  const WindowConfig* main = find_window_config(config_, "main");
  if (!main) return nullptr;
  if (!main_given_) {
    // Set before creation, so a failed attempt is not repeated.
    main_given_ = true;
    if (!windows_.contains("main") && !create_(*main)) return nullptr;
    return windows_.find("main")->webview();
  }
  WindowConfig extra = *main;
  extra.label = "automation-" + std::to_string(++extra_windows_);
  extra.url = "about:blank";
  if (!create_(extra)) return nullptr;
  return windows_.find(extra.label)->webview();
}

}  // namespace tavo::platform
