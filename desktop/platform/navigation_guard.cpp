#include "platform/navigation_guard.hpp"

#include <webkit2/webkit2.h>

#include <chrono>
#include <cstdio>

#include "platform/opener.hpp"
#include "platform/permission_set.hpp"
#include "platform/top_frame_guard.hpp"
#include "platform/webview_window.hpp"

namespace tavo::platform {
namespace {

bool on_app_page(const std::string& uri) {
  const std::string origin = std::string(app_origin) + "/";
  return uri.compare(0, origin.size(), origin) == 0;
}

bool is_mail_or_phone(const std::string& uri) { return uri.rfind("mailto:", 0) == 0 || uri.rfind("tel:", 0) == 0; }

std::string uri_of(WebKitWebView* view) {
  const char* uri = webkit_web_view_get_uri(view);
  return uri ? uri : "";
}

void hand_to_opener(const std::string& uri) {
  if (auto opened = open_with_default_handler(uri); !opened) std::fprintf(stderr, "%s\n", opened.error().c_str());
}

struct Guard {
  std::string page_url;
  std::chrono::steady_clock::time_point last_reload{};
  bool reloaded = false;
  bool reloading = false;
};

bool is_web_address(const std::string& uri) { return uri.rfind("http://", 0) == 0 || uri.rfind("https://", 0) == 0; }

std::string request_uri(WebKitURIRequest* request) {
  const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
  return uri ? uri : "";
}

// The top frame's own document is told here only when its response arrives;
// refusing it then leaves our page in place. Mail and telephone addresses
// never load, so they are caught when the navigation is decided, in any
// frame of our page. A redirect that leaves the web (into our own origin,
// for one) gets no response to judge either: it is refused in any frame.
gboolean on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    auto* action = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const std::string uri = request_uri(webkit_navigation_action_get_request(action));
    if (is_mail_or_phone(uri)) {
      webkit_policy_decision_ignore(decision);
      if (on_app_page(uri_of(view))) hand_to_opener(uri);
      return TRUE;
    }
    if (webkit_navigation_action_is_redirect(action) && !is_web_address(uri)) {
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    return FALSE;
  }
  if (type != WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
  if (!webkit_response_policy_decision_is_main_frame_main_resource(response)) return FALSE;
  const std::string uri = request_uri(webkit_response_policy_decision_get_request(response));
  const auto verdict = judge_top_level_navigation(uri);
  if (verdict == TopLevelNavigation::Allow) return FALSE;
  webkit_policy_decision_ignore(decision);
  if (verdict == TopLevelNavigation::RefuseAndOpen) hand_to_opener(uri);
  return TRUE;
}

// A foreign top-level load that fails before any response (no server, a
// refused scheme) would otherwise replace our page with an error page.
gboolean on_load_failed(WebKitWebView*, WebKitLoadEvent, const char* failing_uri, GError* error, gpointer) {
  const std::string uri = failing_uri ? failing_uri : "";
  if (on_app_page(uri)) return FALSE;
  const bool refused_by_us =
      g_error_matches(error, WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE) ||
      g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED);
  if (!refused_by_us && judge_top_level_navigation(uri) == TopLevelNavigation::RefuseAndOpen) hand_to_opener(uri);
  return TRUE;
}

void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  auto* guard = static_cast<Guard*>(data);
  if (event != WEBKIT_LOAD_FINISHED || !guard->reloading || !on_app_page(uri_of(view))) return;
  guard->reloading = false;
  std::fprintf(stderr, "window \"main\" loaded its page again\n");
}

void on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer data) {
  auto* guard = static_cast<Guard*>(data);
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
  std::fprintf(stderr, "the web process of window \"main\" ended (%s)\n",
               reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "memory limit" : "crash");
  // Once per failure, not in a loop: when the page brings its process down
  // again at once, it stays down rather than spinning.
  const auto now = std::chrono::steady_clock::now();
  if (guard->reloaded && now - guard->last_reload < std::chrono::seconds(10)) return;
  guard->reloaded = true;
  guard->reloading = true;
  guard->last_reload = now;
  webkit_web_view_load_uri(view, guard->page_url.c_str());
}

}  // namespace

TopLevelNavigation judge_top_level_navigation(const std::string& uri) {
  if (on_app_page(uri)) return TopLevelNavigation::Allow;
  return opener_url_in_scope(uri) ? TopLevelNavigation::RefuseAndOpen : TopLevelNavigation::Refuse;
}

void guard_app_navigation(WebKitWebView* view, const std::string& page_url) {
  auto* guard = new Guard{page_url};
  g_object_set_data_full(G_OBJECT(view), "tavo-navigation-guard", guard,
                         [](gpointer p) { delete static_cast<Guard*>(p); });
  install_top_frame_guard(view);
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), guard);
  g_signal_connect(view, "load-failed", G_CALLBACK(on_load_failed), guard);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), guard);
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(on_web_process_terminated), guard);
}

void open_new_window_request(WebKitWebView* view, WebKitNavigationAction* action) {
  const char* target = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const std::string uri = target ? target : "";
  if (on_app_page(uri_of(view)) && opener_url_in_scope(uri)) hand_to_opener(uri);
}

}  // namespace tavo::platform
