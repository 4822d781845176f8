#include "platform/top_frame_guard.hpp"

#include <webkit2/webkit2.h>

#include <cstdio>

namespace tavo::platform {
namespace {

// Runs in a world of its own, top frame only. WebKit's navigation decisions
// do not say which frame is navigating, so the top frame's own navigations
// are judged where only they are seen: the page's navigate event, before the
// navigation starts. Pages that never get a response (about:blank,
// about:srcdoc) would otherwise replace ours; web, mail and telephone
// addresses go on to the native navigation guard, which hands them to the
// opener.
constexpr const char* top_frame_guard_script = R"JS((() => {
  if (location.protocol !== "tavo-app:" || location.host !== "localhost" || !window.navigation) return;
  const judgedNatively = new Set(["http:", "https:", "mailto:", "tel:"]);
  navigation.addEventListener("navigate", (event) => {
    if (event.destination.sameDocument || !event.cancelable) return;
    let target;
    try { target = new URL(event.destination.url); } catch { event.preventDefault(); return; }
    if (target.protocol === "tavo-app:" && target.host === "localhost") return;
    if (!judgedNatively.has(target.protocol)) event.preventDefault();
  });
})();)JS";

constexpr const char* top_frame_guard_world = "tavo-navigation-guard";

}  // namespace

void install_top_frame_guard(WebKitWebView* view) {
  // The navigate event belongs to the Navigation API, which this WebKit
  // carries behind a switch.
  g_autoptr(WebKitFeatureList) features = webkit_settings_get_all_features();
  bool enabled = false;
  for (gsize i = 0; i < webkit_feature_list_get_length(features); ++i) {
    WebKitFeature* feature = webkit_feature_list_get(features, i);
    if (g_strcmp0(webkit_feature_get_identifier(feature), "NavigationAPI") != 0) continue;
    webkit_settings_set_feature_enabled(webkit_web_view_get_settings(view), feature, TRUE);
    enabled = true;
  }
  if (!enabled) {
    std::fprintf(stderr, "window \"main\" cannot stop its top frame leaving for pages without a response\n");
    return;
  }
  WebKitUserScript* guard = webkit_user_script_new_for_world(
      top_frame_guard_script, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
      top_frame_guard_world, nullptr, nullptr);
  webkit_user_content_manager_add_script(webkit_web_view_get_user_content_manager(view), guard);
  webkit_user_script_unref(guard);
}

}  // namespace tavo::platform
