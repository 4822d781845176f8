/*
 * Keeps sole ownership of the windows in a label-keyed map and lends out plain pointers and
 * references, which stay good until remove_later's idle callback or clear deletes the window.
 */
#include "platform/window_registry.hpp"

namespace tavo::platform {

WebviewWindow* WindowRegistry::find(std::string_view label) const {
  auto it = windows_.find(label);
  return it == windows_.end() ? nullptr : it->second.get();
}

std::vector<std::string> WindowRegistry::labels() const {
  std::vector<std::string> labels;
  for (const auto& [label, window] : windows_) labels.push_back(label);
  return labels;
}

std::string WindowRegistry::label_of(WebKitWebView* view) const {
  for (const auto& [label, window] : windows_) {
    if (window->webview() == view) return label;
  }
  return {};
}

WebviewWindow& WindowRegistry::add(std::unique_ptr<WebviewWindow> window) {
  // The label is copied out first because the next line moves the window away. If the label is
  // taken, emplace keeps the existing entry and that window is returned.
  const std::string label = window->label();
  return *windows_.emplace(label, std::move(window)).first->second;
}

bool WindowRegistry::remove_later(const std::string& label) {
  auto it = windows_.find(label);
  if (it == windows_.end()) return false;
  // Released before the erase, so erasing drops an empty pointer and the window lives on until the
  // idle callback; find misses it from here on.
  auto* doomed = it->second.release();
  windows_.erase(it);
  g_idle_add_full(
      G_PRIORITY_HIGH,
      [](gpointer p) {
        delete static_cast<WebviewWindow*>(p);
        return G_SOURCE_REMOVE;
      },
      doomed, nullptr);
  return true;
}

}  // namespace tavo::platform
