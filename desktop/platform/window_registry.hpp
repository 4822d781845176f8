#pragma once
// The open windows, keyed by label; the one place that owns them.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/webview_window.hpp"

namespace tavo::platform {

class WindowRegistry {
 public:
  ~WindowRegistry() { clear(); }

  WebviewWindow* find(std::string_view label) const;
  bool contains(std::string_view label) const { return find(label) != nullptr; }
  std::vector<std::string> labels() const;
  // The label of the window showing `view`; empty when none does.
  std::string label_of(WebKitWebView* view) const;

  WebviewWindow& add(std::unique_ptr<WebviewWindow> window);
  // Drops the window from the registry; it is deleted once the GTK signal
  // handler it is inside of has returned. Answers whether it was there.
  bool remove_later(const std::string& label);
  void clear() { windows_.clear(); }

  template <typename Visit>
  void for_each(Visit visit) {
    for (auto& [label, window] : windows_) visit(*window);
  }

 private:
  std::map<std::string, std::unique_ptr<WebviewWindow>, std::less<>> windows_;
};

}  // namespace tavo::platform
