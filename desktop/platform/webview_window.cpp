/*
 * Builds a GTK window around one WebKit view and converts between GTK's logical units and the
 * physical pixels callers use. Setup is complete before the first page load; after that, GTK and
 * WebKit signals reach static handlers that get the object as raw user data and pass events to the
 * WindowHost. window_ and webview_ are cleared together when GTK destroys the window, which is why
 * methods test them before use. requested_size_ bridges the time between asking for a size and GTK
 * reporting it.
 */
#include "platform/webview_window.hpp"

#include <cmath>
#include <limits>
#include <tuple>
#include <utility>

#include "platform/bridge_scripts.hpp"
#include "platform/navigation_guard.hpp"
#include "platform/ui_font.hpp"

namespace tavo::platform {
namespace {

// Multiplies in 64 bits and clamps, so a huge coordinate saturates instead of overflowing.
// Negative positions are kept: -100 at scale 2 gives -200.
int32_t to_physical(int logical, int scale) {
  int64_t v = static_cast<int64_t>(logical) * scale;
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Lengths cannot be negative, so anything below zero becomes 0; 1280 at scale 2 gives 2560.
uint32_t to_physical_length(int logical, int scale) {
  return static_cast<uint32_t>(
      std::clamp<int64_t>(static_cast<int64_t>(logical) * scale, 0, std::numeric_limits<uint32_t>::max()));
}

// Division drops the remainder, so odd pixels do not survive a round trip: 1281 at scale 2 gives
// 640, which converts back to 1280. A scale below 1 counts as 1, which also rules out division by
// zero.
int to_logical(int64_t physical, int scale) {
  int64_t v = physical / std::max(1, scale);
  return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Uses the monitor's own scale, not the window's: an area at logical x 1920 on a monitor of scale
// 2 is reported at 3840, whatever its neighbour's scale.
DisplayWorkArea work_area_of(GdkMonitor* monitor) {
  GdkRectangle area{};
  gdk_monitor_get_workarea(monitor, &area);
  const int scale = gdk_monitor_get_scale_factor(monitor);
  return DisplayWorkArea{to_physical(area.x, scale), to_physical(area.y, scale), to_physical_length(area.width, scale),
                         to_physical_length(area.height, scale), static_cast<double>(scale)};
}

// Full addresses and about: pages pass unchanged; the rest is a path below the app origin.
// "a.html" and "/a.html" give the same address, and an empty string gives the origin with a slash.
std::string page_url(const std::string& url) {
  if (url.find("://") != std::string::npos || url.rfind("about:", 0) == 0) return url;
  return std::string(app_origin) + "/" + (url.empty() || url[0] != '/' ? url : url.substr(1));
}

// The relay script and the message handler share bridge_world, so the page's own scripts do not
// see the handler. The marker and link scripts run in the page's world instead. All three start
// before the document's own scripts, in the top frame alone.
void install_command_bridge(WebKitUserContentManager* ucm) {
  WebKitUserScript* relay =
      webkit_user_script_new_for_world(bridge_relay_script, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                       WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, bridge_world, nullptr, nullptr);
  webkit_user_content_manager_add_script(ucm, relay);
  webkit_user_script_unref(relay);
  WebKitUserScript* marker = webkit_user_script_new(bridge_marker_script, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(ucm, marker);
  webkit_user_script_unref(marker);
  WebKitUserScript* links = webkit_user_script_new(link_opener_script, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(ucm, links);
  webkit_user_script_unref(links);
  webkit_user_content_manager_register_script_message_handler_with_reply(ucm, bridge_handler, bridge_world);
}

}  // namespace

Result<std::unique_ptr<WebviewWindow>> WebviewWindow::create(WindowHost& host, const WindowConfig& config,
                                                             const WebviewOptions& options) {
  // The signal connections below store self.get(). The object is on the heap, so that pointer
  // stays good when the unique_ptr is moved to the caller.
  std::unique_ptr<WebviewWindow> self(new WebviewWindow(host, config.label));

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  if (!window) return fail("the window system refused a new window");
  self->window_ = GTK_WINDOW(window);
  gtk_window_set_title(self->window_, config.title.c_str());
  gtk_window_set_default_size(self->window_, static_cast<int>(config.width), static_cast<int>(config.height));
  gtk_window_set_resizable(self->window_, config.resizable);
  gtk_window_set_decorated(self->window_, config.decorations);
  gtk_window_set_deletable(self->window_, config.closable);
  gtk_window_set_keep_above(self->window_, config.always_on_top);
  gtk_window_set_skip_taskbar_hint(self->window_, config.skip_taskbar);
  gtk_window_set_accept_focus(self->window_, config.focus);
  if (config.min_width || config.min_height) {
    GdkGeometry hints{};
    hints.min_width = static_cast<int>(config.min_width);
    hints.min_height = static_cast<int>(config.min_height);
    gtk_window_set_geometry_hints(self->window_, nullptr, &hints, GDK_HINT_MIN_SIZE);
  }
  if (config.center) gtk_window_set_position(self->window_, GTK_WIN_POS_CENTER);

  WebKitUserContentManager* ucm = webkit_user_content_manager_new();
  if (options.app_shell) install_ui_font(ucm);
  if (options.command_bridge) {
    install_command_bridge(ucm);
    // The part after "::" selects the handler by name, so it has to stay equal to bridge_handler.
    // Connecting after registration loses nothing, since no view uses this manager yet.
    g_signal_connect(ucm, "script-message-with-reply-received::tavo", G_CALLBACK(on_bridge_message), self.get());
  }
  // These properties can be set during construction only, hence g_object_new. The view takes its
  // own reference to the content manager, so ours is dropped right after.
  self->webview_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", host.web_context(),
                                                "user-content-manager", ucm, "is-controlled-by-automation",
                                                host.controlled_by_automation() ? TRUE : FALSE, nullptr));
  g_object_unref(ucm);
  WebKitSettings* settings = webkit_web_view_get_settings(self->webview_);
  webkit_settings_set_enable_javascript(settings, !config.javascript_disabled);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  // The window now owns the view: destroying the window destroys both, and on_destroy can clear
  // both pointers.
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(self->webview_));

  g_signal_connect(window, "delete-event", G_CALLBACK(on_delete), self.get());
  g_signal_connect(window, "destroy", G_CALLBACK(on_destroy), self.get());
  g_signal_connect(window, "configure-event", G_CALLBACK(on_configure), self.get());
  g_signal_connect(self->webview_, "create", G_CALLBACK(on_create_popup), self.get());
  // The page (window.close()) or an automation session asked to close it.
  g_signal_connect_swapped(self->webview_, "close", G_CALLBACK(gtk_window_close), self->window_);
  if (options.app_shell) {
    self->app_shell_ = true;
    g_signal_connect(self->webview_, "permission-request", G_CALLBACK(on_permission_request), self.get());
    guard_app_navigation(self->webview_, page_url(config.url));
  }

  // A saved state takes the place of the configured maximized and fullscreen flags. A zero width
  // or height leaves the configured size in force, while the position is applied regardless.
  if (const auto& saved = options.restore) {
    const int scale = self->scale();
    if (saved->width > 0 && saved->height > 0) {
      gtk_window_set_default_size(self->window_, to_logical(saved->width, scale), to_logical(saved->height, scale));
    }
    gtk_window_move(self->window_, to_logical(saved->x, scale), to_logical(saved->y, scale));
    // Restoring can take decorations away but does not add them to a window configured without
    // any.
    if (!saved->decorated) gtk_window_set_decorated(self->window_, FALSE);
    if (saved->maximized) gtk_window_maximize(self->window_);
    if (saved->fullscreen) gtk_window_fullscreen(self->window_);
  } else {
    if (config.maximized) gtk_window_maximize(self->window_);
    if (config.fullscreen) gtk_window_fullscreen(self->window_);
  }

  // Loading comes after the scripts, signals and navigation guard are in place, so the first page
  // already meets them.
  webkit_web_view_load_uri(self->webview_, page_url(config.url).c_str());
  gtk_widget_show(GTK_WIDGET(self->webview_));
  // The view is shown even when the window stays hidden, so a later show() needs to show just the
  // window.
  if (config.visible) gtk_widget_show(window);
  return self;
}

// Handlers go first: otherwise gtk_widget_destroy would call on_destroy and report a
// half-destroyed object to the host. If GTK has already destroyed the window, window_ is null and
// nothing is left to do.
WebviewWindow::~WebviewWindow() {
  if (window_) {
    g_signal_handlers_disconnect_by_data(window_, this);
    if (webview_) {
      g_signal_handlers_disconnect_by_data(webview_, this);
      g_signal_handlers_disconnect_by_data(webkit_web_view_get_user_content_manager(webview_), this);
    }
    gtk_widget_destroy(GTK_WIDGET(window_));
  }
}

// This is a request: GTK sends delete-event later from the main loop, so window_ is still set on
// return, and on_delete and on_destroy follow.
void WebviewWindow::close() {
  if (window_) gtk_window_close(window_);
}

std::string WebviewWindow::current_uri() const {
  const char* uri = webview_ ? webkit_web_view_get_uri(webview_) : nullptr;
  return uri ? uri : "";
}

bool WebviewWindow::shows_app_page() const {
  const std::string origin = std::string(app_origin) + "/";
  return current_uri().compare(0, origin.size(), origin) == 0;
}

// Without a callback the script's result and errors are dropped; a closed window ignores the call.
void WebviewWindow::run_script(const std::string& script) {
  if (webview_)
    webkit_web_view_evaluate_javascript(webview_, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// The first handler stays for the window's life and later ones are ignored, because the watcher
// keeps a raw pointer to it. Holding it through unique_ptr gives it a fixed address.
void WebviewWindow::on_file_drops(DropHandler handler) {
  if (!webview_ || drop_handler_) return;
  drop_handler_ = std::make_unique<DropHandler>(std::move(handler));
  watch_file_drops(webview_, drop_handler_.get());
}

// At least 1, also for a closed window, so callers can multiply and divide by it without a test.
int WebviewWindow::scale() const { return window_ ? std::max(1, gtk_widget_get_scale_factor(GTK_WIDGET(window_))) : 1; }

// The GDK window exists once GTK has realized the widget, normally at its first show. Until then
// the queries built on this fail, even though window_ is set.
Result<GdkWindow*> WebviewWindow::realized() const {
  if (!window_) return fail("the window is closed");
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window_));
  if (!gdk) return fail("the window is not realized");
  return gdk;
}

// Frame extents include the window manager's border and title bar, unlike gtk_window_get_size,
// which measures the inside.
Result<PhysicalPosition> WebviewWindow::outer_position() {
  auto gdk = realized();
  if (!gdk) return std::move(gdk).take_error();
  GdkRectangle frame{};
  gdk_window_get_frame_extents(gdk.value(), &frame);
  return PhysicalPosition{to_physical(frame.x, scale()), to_physical(frame.y, scale())};
}

Result<PhysicalSize> WebviewWindow::outer_size() {
  auto gdk = realized();
  if (!gdk) return std::move(gdk).take_error();
  GdkRectangle frame{};
  gdk_window_get_frame_extents(gdk.value(), &frame);
  return PhysicalSize{to_physical_length(frame.width, scale()), to_physical_length(frame.height, scale())};
}

Result<bool> WebviewWindow::is_maximized() {
  if (!window_) return fail("the window is closed");
  return static_cast<bool>(gtk_window_is_maximized(window_));
}

// A closed or not yet realized window answers false here rather than failing.
Result<bool> WebviewWindow::is_fullscreen() {
  auto gdk = realized();
  if (!gdk) return false;
  return (gdk_window_get_state(gdk.value()) & GDK_WINDOW_STATE_FULLSCREEN) != 0;
}

Result<double> WebviewWindow::scale_factor() {
  if (!window_) return fail("the window is closed");
  return static_cast<double>(scale());
}

Result<std::vector<DisplayWorkArea>> WebviewWindow::displays() {
  GdkDisplay* display = gdk_display_get_default();
  if (!display) return fail("no display is open");
  std::vector<DisplayWorkArea> areas;
  const int count = gdk_display_get_n_monitors(display);
  for (int i = 0; i < count; ++i) {
    if (GdkMonitor* monitor = gdk_display_get_monitor(display, i)) areas.push_back(work_area_of(monitor));
  }
  return areas;
}

Result<std::optional<DisplayWorkArea>> WebviewWindow::primary_display() {
  GdkDisplay* display = gdk_display_get_default();
  if (!display) return fail("no display is open");
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  // Having no primary monitor is a success with an empty value, kept apart from the failure of
  // having no display.
  if (!monitor) return std::optional<DisplayWorkArea>{};
  return std::optional<DisplayWorkArea>{work_area_of(monitor)};
}

Result<std::optional<DisplayWorkArea>> WebviewWindow::current_display() {
  auto gdk = realized();
  if (!gdk) return std::move(gdk).take_error();
  GdkMonitor* monitor = gdk_display_get_monitor_at_window(gdk_window_get_display(gdk.value()), gdk.value());
  if (!monitor) return std::optional<DisplayWorkArea>{};
  return std::optional<DisplayWorkArea>{work_area_of(monitor)};
}

Status WebviewWindow::set_min_size(PhysicalSize size) {
  if (!window_) return fail("the window is closed");
  GdkGeometry hints{};
  hints.min_width = to_logical(size.width, scale());
  hints.min_height = to_logical(size.height, scale());
  gtk_window_set_geometry_hints(window_, nullptr, &hints, GDK_HINT_MIN_SIZE);
  return {};
}

// At scale 2, take an outer size of 1640x1280 and an inside of 800x600. Outer is 820x640 logical,
// so the frame is 20x40; a request for 1600x1200 is 800x600 logical, and the inside is resized to
// 780x560. Measuring the frame needs a realized window, so this fails before that.
Status WebviewWindow::set_size(PhysicalSize size) {
  auto outer = outer_size();
  if (!outer) return std::move(outer).take_error();
  // GTK sizes the inside of the window; take the frame off the outer size.
  int inner_w = 0, inner_h = 0;
  gtk_window_get_size(window_, &inner_w, &inner_h);
  const int frame_w = std::max(0, to_logical(outer->width, scale()) - inner_w);
  const int frame_h = std::max(0, to_logical(outer->height, scale()) - inner_h);
  // GTK accepts only positive sizes, so a request smaller than the frame ends at 1.
  const int width = std::max(1, to_logical(size.width, scale()) - frame_w);
  const int height = std::max(1, to_logical(size.height, scale()) - frame_h);
  gtk_window_resize(window_, width, height);
  // GTK reports the new size only once the window system has applied it;
  // until then the state saved for this window is the size asked for.
  requested_size_ = std::make_pair(width, height);
  return {};
}

Status WebviewWindow::set_position(PhysicalPosition position) {
  if (!window_) return fail("the window is closed");
  gtk_window_move(window_, to_logical(position.x, scale()), to_logical(position.y, scale()));
  return {};
}

Status WebviewWindow::show() {
  if (!window_) return fail("the window is closed");
  gtk_widget_show(GTK_WIDGET(window_));
  return {};
}

// Presenting also shows a hidden window, so no show() is needed first.
Status WebviewWindow::focus() {
  if (!window_) return fail("the window is closed");
  gtk_window_present(window_);
  return {};
}

// The position is that of the outer frame but the size is that of the inside. create() feeds the
// size to the default size, which is also an inner one, so save and restore do not grow the window
// by its frame.
Result<SavedWindowState> WebviewWindow::current_state() {
  auto position = outer_position();
  if (!position) return std::move(position).take_error();
  int inner_w = 0, inner_h = 0;
  gtk_window_get_size(window_, &inner_w, &inner_h);
  // Prefers a size still under way, so saving right after set_size does not store the old one.
  if (requested_size_) std::tie(inner_w, inner_h) = *requested_size_;
  SavedWindowState state;
  state.x = position->x;
  state.y = position->y;
  state.width = to_physical_length(inner_w, scale());
  state.height = to_physical_length(inner_h, scale());
  state.maximized = gtk_window_is_maximized(window_);
  state.visible = gtk_widget_get_visible(GTK_WIDGET(window_));
  state.decorated = gtk_window_get_decorated(window_);
  auto full = is_fullscreen();
  state.fullscreen = full.ok() && full.value();
  return state;
}

// The host hears of it while the window still exists and can be queried. FALSE then lets GTK go on
// to destroy it.
gboolean WebviewWindow::on_delete(GtkWidget*, GdkEvent*, gpointer self) {
  auto* window = static_cast<WebviewWindow*>(self);
  window->host_.window_closing(*window);
  return FALSE;
}

gboolean WebviewWindow::on_configure(GtkWidget* widget, GdkEvent*, gpointer self) {
  auto* window = static_cast<WebviewWindow*>(self);
  int width = 0, height = 0;
  gtk_window_get_size(GTK_WINDOW(widget), &width, &height);
  // An empty request compares unequal to every size. Events with another size, such as one from a
  // move before the resize is applied, leave the request pending.
  if (window->requested_size_ == std::make_pair(width, height)) window->requested_size_.reset();
  return FALSE;
}

// Pointers are cleared first, so a destructor run from the host's callback skips the GTK teardown.
// The callback comes last because the object may not be touched once the host has dropped it.
void WebviewWindow::on_destroy(GtkWidget*, gpointer self) {
  auto* window = static_cast<WebviewWindow*>(self);
  window->window_ = nullptr;
  window->webview_ = nullptr;
  window->host_.window_destroyed(*window);
}

gboolean WebviewWindow::on_bridge_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                                          gpointer self) {
  auto* window = static_cast<WebviewWindow*>(self);
  window->host_.bridge_message(*window, message, reply);
  // TRUE tells WebKit that the message is taken and its reply may come later.
  return TRUE;
}

// Grants notifications alone, and only while the view shows an app page; everything else is
// denied. TRUE keeps WebKit's default handling from deciding again.
gboolean WebviewWindow::on_permission_request(WebKitWebView*, WebKitPermissionRequest* request, gpointer self) {
  auto* window = static_cast<WebviewWindow*>(self);
  if (WEBKIT_IS_NOTIFICATION_PERMISSION_REQUEST(request) && window->shows_app_page()) {
    webkit_permission_request_allow(request);
  } else {
    webkit_permission_request_deny(request);
  }
  return TRUE;
}

// Returning null makes WebKit open no view. An app shell window first passes the request on; in
// other windows it ends here.
GtkWidget* WebviewWindow::on_create_popup(WebKitWebView* view, WebKitNavigationAction* action, gpointer self) {
  // Pages never open windows of their own; links leave through the opener.
  if (static_cast<WebviewWindow*>(self)->app_shell_) open_new_window_request(view, action);
  return nullptr;
}

}  // namespace tavo::platform
