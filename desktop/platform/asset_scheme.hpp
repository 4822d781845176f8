#pragma once
#include <webkit2/webkit2.h>

namespace tavo::platform {

// Serves the embedded front end at tavo-app://localhost/<path>: exact paths
// only, with no fallback page, so a missing asset is a plain 404.
void register_asset_scheme(WebKitWebContext* context);

}  // namespace tavo::platform
