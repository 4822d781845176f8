#pragma once
// Serves "tavo-media://localhost/<id>" to the main window's page from the
// engine, on the blocking pool so a slow engine never holds up the loop.
#include <webkit2/webkit2.h>

#include <functional>
#include <string>

#include "common/runtime.hpp"

namespace tavo::platform {

// Answers the label of the window that owns a webview ("" when none).
using WebviewLabel = std::function<std::string(WebKitWebView*)>;

void register_media_scheme(WebKitWebContext* context, Runtime& runtime, WebviewLabel label_of);

}  // namespace tavo::platform
