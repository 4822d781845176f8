#pragma once
// A top-level GTK window holding one WebKit webview. Internal to platform/.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <optional>
#include <string>

#include "common/resource_table.hpp"
#include "platform/drop_events.hpp"

#include "commands/window_port.hpp"
#include "config/app_config.hpp"
#include "platform/window_state_store.hpp"

namespace tavo::platform {

class WebviewWindow;

// What a window needs of the application that owns it.
class WindowHost {
 public:
  virtual ~WindowHost() = default;
  virtual WebKitWebContext* web_context() = 0;
  virtual bool controlled_by_automation() = 0;
  virtual void bridge_message(WebviewWindow& window, JSCValue* message, WebKitScriptMessageReply* reply) = 0;
  virtual void window_closing(WebviewWindow& window) = 0;
  virtual void window_destroyed(WebviewWindow& window) = 0;
};

struct WebviewOptions {
  bool command_bridge = true;
  // Lets our page show notifications (window "main").
  bool app_shell = false;
  std::optional<SavedWindowState> restore;
};

class WebviewWindow final : public WindowPort {
 public:
  // The url is resolved against the application's own origin unless absolute.
  static Result<std::unique_ptr<WebviewWindow>> create(WindowHost& host, const WindowConfig& config,
                                                       const WebviewOptions& options);
  ~WebviewWindow() override;

  std::string label() const override { return label_; }
  Result<PhysicalPosition> outer_position() override;
  Result<PhysicalSize> outer_size() override;
  Result<bool> is_maximized() override;
  Result<bool> is_fullscreen() override;
  Result<double> scale_factor() override;
  Result<std::vector<DisplayWorkArea>> displays() override;
  Result<std::optional<DisplayWorkArea>> primary_display() override;
  Result<std::optional<DisplayWorkArea>> current_display() override;
  Status set_min_size(PhysicalSize size) override;
  Status set_size(PhysicalSize size) override;
  Status set_position(PhysicalPosition position) override;
  Status show() override;
  Status focus() override;

  GtkWindow* gtk_window() const { return window_; }
  WebKitWebView* webview() const { return webview_; }
  bool alive() const { return window_ != nullptr; }
  // The state the window-state store keeps for this window.
  Result<SavedWindowState> current_state();
  void close();

  // The URI of the page the top frame shows now.
  std::string current_uri() const;
  // True when the top frame shows the application's own page.
  bool shows_app_page() const;

  const std::shared_ptr<ResourceTable>& resources() const { return resources_; }
  // Runs script in the page's own world, without waiting for it.
  void run_script(const std::string& script);
  // Drop events of this window go to `handler`.
  void on_file_drops(DropHandler handler);

 private:
  WebviewWindow(WindowHost& host, std::string label) : host_(host), label_(std::move(label)) {}
  Result<GdkWindow*> realized() const;
  int scale() const;

  static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self);
  static void on_destroy(GtkWidget*, gpointer self);
  static gboolean on_configure(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean on_bridge_message(WebKitUserContentManager*, JSCValue*, WebKitScriptMessageReply*, gpointer self);
  static GtkWidget* on_create_popup(WebKitWebView*, WebKitNavigationAction*, gpointer self);
  static gboolean on_permission_request(WebKitWebView*, WebKitPermissionRequest*, gpointer self);

  WindowHost& host_;
  std::string label_;
  GtkWindow* window_ = nullptr;
  WebKitWebView* webview_ = nullptr;
  std::shared_ptr<ResourceTable> resources_ = std::make_shared<ResourceTable>();
  std::unique_ptr<DropHandler> drop_handler_;
  bool app_shell_ = false;
  // Inner size in logical pixels asked of GTK and not yet applied.
  std::optional<std::pair<int, int>> requested_size_;
};

// The application's own origin, where its pages are served from.
inline constexpr const char* app_origin = "tavo-app://localhost";

}  // namespace tavo::platform
