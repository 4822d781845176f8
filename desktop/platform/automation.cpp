/*
 * Passes an automation driver's requests for a webview on to an AutomationHost. The chain is set
 * up in steps: the context's signal brings a session, and the session's own signal then asks the
 * host. Outside test builds none of this is compiled.
 */
#include "platform/automation.hpp"

#include <glib.h>

namespace tavo::platform {

#ifdef TAVO_TEST_BUILD
namespace {

WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer host) {
  return static_cast<AutomationHost*>(host)->automation_web_view();
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer host) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, "Tavo");
  webkit_application_info_set_version(info, 1, 2, 1);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), host);
}

}  // namespace

bool enable_automation_if_requested(WebKitWebContext* context, AutomationHost& host) {
  // Only the variable's presence counts; an empty value also turns automation on.
  if (!g_getenv("WEBKIT_INSPECTOR_SERVER")) return false;
  webkit_web_context_set_automation_allowed(context, TRUE);
  // The signal keeps a bare pointer, so host must outlive it.
  g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), &host);
  return true;
}
#else
bool enable_automation_if_requested(WebKitWebContext*, AutomationHost&) { return false; }
#endif

}  // namespace tavo::platform
