#pragma once
#include <webkit2/webkit2.h>

namespace tavo::platform {

class AutomationHost {
 public:
  virtual ~AutomationHost() = default;
  // The webview a new automation browsing context gets: the main window's
  // first, then a fresh window for each further request.
  virtual WebKitWebView* automation_web_view() = 0;
};

// In a test build started by WebKitWebDriver, lets the driver's session
// control our windows. Answers whether automation is on; always false in
// other builds.
bool enable_automation_if_requested(WebKitWebContext* context, AutomationHost& host);

}  // namespace tavo::platform
