#pragma once
// Stops the top frame of window "main" leaving our page for anything but
// our own origin and the addresses the navigation guard hands to the opener,
// judged in the page's navigate event before the navigation starts.
// Subframes are not touched.
typedef struct _WebKitWebView WebKitWebView;

namespace tavo::platform {

void install_top_frame_guard(WebKitWebView* view);

}  // namespace tavo::platform
