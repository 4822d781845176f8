#pragma once
// Keeps window "main" on the application's own page. A top-level navigation
// elsewhere is stopped before it starts (pages that never get a response,
// such as about:blank, included), and a web, mail or telephone address goes
// to the desktop's default program instead, so a plain link never strands
// the user on a foreign page. A redirect out of the web is refused in any
// frame; otherwise subframes (the extension pane, previews) navigate freely.
// When the web process dies, the page is loaded again.
#include <string>

// WebKit's own declarations, so the verdict can be tested without WebKit.
typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitNavigationAction WebKitNavigationAction;

namespace tavo::platform {

enum class TopLevelNavigation { Allow, Refuse, RefuseAndOpen };

TopLevelNavigation judge_top_level_navigation(const std::string& uri);

// Installs the guard on the webview of window "main"; `page_url` is the page
// it shows, loaded again after the web process terminated.
void guard_app_navigation(WebKitWebView* view, const std::string& page_url);

// A request of our page for a new window: addresses in the opener's scope go
// to their default program. Nothing else opens.
void open_new_window_request(WebKitWebView* view, WebKitNavigationAction* action);

}  // namespace tavo::platform
