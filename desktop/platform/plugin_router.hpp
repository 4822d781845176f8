#pragma once
// Answers "plugin:<module>|<command>" calls after the permission check.
#include <optional>
#include <string>
#include <vector>

#include "commands/command.hpp"
#include "platform/event_hub.hpp"
#include "platform/webview_window.hpp"

namespace tavo::platform {

// What plugin handlers need of the application.
class PluginHost {
 public:
  virtual ~PluginHost() = default;
  virtual const AppConfig& config() const = 0;
  virtual std::vector<std::string> window_labels() const = 0;
  // A window for a plugin panel: a page of its own, without the bridge.
  virtual Result<WindowPort*> create_panel_window(const WindowConfig& config) = 0;
  virtual EventHub& events() = 0;
  // Sends an event to the listeners it reaches (all windows, or `target`).
  virtual void emit_event(const std::string& event, const Json& payload, const std::optional<std::string>& target) = 0;
  virtual Status save_window_state() = 0;
  virtual Status restore_window_state(const std::string& label) = 0;
  virtual void show_file_dialog(FileDialogRequest request, FileDialogDone done) = 0;
  virtual Runtime& runtime() = 0;
  // Hands `payload` to a page callback of the window; safe from any thread.
  virtual void deliver_callback(const std::string& window_label, uint32_t callback, Json payload) = 0;
};

// Takes the call and answers it through `reply`, now or later.
void handle_plugin_call(PluginHost& host, WebviewWindow& caller, const std::shared_ptr<ResourceTable>& resources,
                        const std::string& module, const std::string& command, const Json& args, const Reply& reply);

}  // namespace tavo::platform
