#pragma once
// File drops onto a webview become page events with absolute paths, and the
// webview never navigates to a dropped file.
#include <webkit2/webkit2.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tavo::platform {

struct DropEvent {
  enum class Kind { Enter, Over, Drop, Leave };
  Kind kind;
  std::vector<std::filesystem::path> paths;  // on Enter and Drop
  int x = 0;                                 // physical pixels inside the webview
  int y = 0;
};

using DropHandler = std::function<void(const DropEvent&)>;

// The handler must outlive the webview's signal handlers (disconnect by
// the returned data pointer on teardown).
void watch_file_drops(WebKitWebView* webview, DropHandler* handler);

// The event name a page listens for.
const char* drop_event_name(DropEvent::Kind kind);

// Local file paths of a text/uri-list; other entries are skipped.
std::vector<std::filesystem::path> paths_from_uri_list(const std::vector<std::string>& uris);

}  // namespace tavo::platform
