// The Application over GTK and WebKitGTK: one web context, windows keyed by
// label, the command bridge's checks, run events and the window-state store.
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <csignal>
#include <cstdio>
#include <map>

#include "common/private_files.hpp"
#include "common/thread_pool_runtime.hpp"
#include "platform/application.hpp"
#include "platform/asset_scheme.hpp"
#include "platform/automation.hpp"
#include "platform/launcher_badge.hpp"
#include "platform/reply_channel.hpp"
#include "platform/webview_window.hpp"
#include "platform/window_state_store.hpp"
#include "shell/dispatcher.hpp"

namespace tavo::platform {
namespace {

std::filesystem::path data_dir_for(const std::string& identifier) {
  return std::filesystem::path(g_get_user_data_dir()) / identifier;
}

// Own commands answer only our page in the top frame of window "main".
std::optional<std::string> refusal_for(const WebviewWindow& window, const std::string& command) {
  if (window.label() != "main") return "Command " + command + " is not allowed from window " + window.label();
  const std::string uri = window.current_uri();
  const std::string origin = std::string(app_origin) + "/";
  if (uri.compare(0, origin.size(), origin) != 0) return "Command " + command + " is not allowed from this page";
  return std::nullopt;
}

class GtkApp final : public Application, public WindowHost, public AutomationHost {
 public:
  explicit GtkApp(AppDefinition definition) : definition_(std::move(definition)), runtime_(make_thread_pool_runtime()) {}

  ~GtkApp() override {
    windows_.clear();
    if (context_) g_object_unref(context_);
  }

  Status init() {
    auto dir = app_data_dir();
    if (!dir) return std::move(dir).take_error();
    const auto cache = std::filesystem::path(g_get_user_cache_dir()) / definition_.config.identifier;
    if (auto made = create_private_directories(dir.value()); !made) return made;
    WebKitWebsiteDataManager* data = webkit_website_data_manager_new(
        "base-data-directory", (dir.value() / "webview").c_str(), "base-cache-directory", (cache / "webview").c_str(), nullptr);
    context_ = webkit_web_context_new_with_website_data_manager(data);
    g_object_unref(data);
    register_asset_scheme(context_);
    automation_ = enable_automation_if_requested(context_, *this);
    saved_states_ = load_window_states(dir.value());
    return {};
  }

  // AppPort
  const AppConfig& config() const override { return definition_.config; }

  Result<std::filesystem::path> app_data_dir() const override { return data_dir_for(definition_.config.identifier); }

  WindowPort* window(std::string_view label) override {
    auto it = windows_.find(std::string(label));
    return it == windows_.end() ? nullptr : it->second.get();
  }

  Result<WindowPort*> create_window(const WindowConfig& config) override {
    return create_webview_window(config, true);
  }

  Status set_badge(WindowPort&, std::optional<int64_t> count, const std::string& desktop_entry) override {
    return emit_launcher_badge(desktop_entry, count);
  }

  Status save_window_state() override {
    for (auto& [label, window] : windows_) remember_state(*window);
    auto dir = app_data_dir();
    if (!dir) return std::move(dir).take_error();
    return save_window_states(dir.value(), saved_states_);
  }

  void request_exit() override { g_idle_add(on_exit_requested, this); }

  // Application
  Runtime& runtime() override { return *runtime_; }

  void run(RunEventHandler on_event) override {
    on_event_ = std::move(on_event);
    g_unix_signal_add(SIGTERM, on_terminate_signal, this);
    g_unix_signal_add(SIGINT, on_terminate_signal, this);
    g_idle_add_full(G_PRIORITY_HIGH, on_ready, this, nullptr);
    gtk_main();
  }

  // WindowHost
  WebKitWebContext* web_context() override { return context_; }
  bool controlled_by_automation() override { return automation_; }

  void bridge_message(WebviewWindow& window, JSCValue* message, WebKitScriptMessageReply* reply) override {
    ReplyChannel channel(reply);
    std::string command = "<unnamed>";
    if (jsc_value_is_object(message)) {
      JSCValue* cmd = jsc_value_object_get_property(message, "cmd");
      if (jsc_value_is_string(cmd)) {
        gchar* text = jsc_value_to_string(cmd);
        command = text;
        g_free(text);
      }
      g_object_unref(cmd);
    }
    if (auto refused = refusal_for(window, command)) {
      channel.answer(fail(*refused));
      return;
    }
    Json args = Json::object();
    JSCValue* raw_args = jsc_value_is_object(message) ? jsc_value_object_get_property(message, "args") : nullptr;
    if (raw_args && jsc_value_is_string(raw_args)) {
      gchar* text = jsc_value_to_string(raw_args);
      args = Json::parse(text, nullptr, false);
      g_free(text);
    }
    if (raw_args) g_object_unref(raw_args);
    if (args.is_discarded()) {
      channel.answer(fail("invalid arguments for command " + command));
      return;
    }
    CommandCall call{command, std::move(args), CommandContext{this, &window, runtime_.get()}, channel.reply()};
    if (!definition_.invoke || !definition_.invoke(std::move(call))) channel.answer(fail(unknown_command_message(command)));
  }

  void window_closing(WebviewWindow& window) override {
    if (tracked(window.label())) {
      remember_state(window);
      persist_states();
    }
  }

  void window_destroyed(WebviewWindow& window) override {
    const std::string label = window.label();
    auto it = windows_.find(label);
    if (it == windows_.end()) return;
    // The object is inside its own signal handler; delete it once that returns.
    auto* doomed = it->second.release();
    windows_.erase(it);
    g_idle_add_full(G_PRIORITY_HIGH, [](gpointer p) { delete static_cast<WebviewWindow*>(p); return G_SOURCE_REMOVE; }, doomed, nullptr);
    if (label == "main") exit_application();
  }

  Result<WindowPort*> create_webview_window(const WindowConfig& config, bool with_bridge) {
    if (windows_.count(config.label)) return fail("a window labelled " + config.label + " already exists");
    WebviewOptions options;
    options.command_bridge = with_bridge;
    if (tracked(config.label)) {
      if (auto it = saved_states_.find(config.label); it != saved_states_.end()) options.restore = it->second;
    }
    auto created = WebviewWindow::create(*this, config, options);
    if (!created) return std::move(created).take_error();
    WindowPort* port = created.value().get();
    windows_.emplace(config.label, std::move(created).value());
    return port;
  }

  // AutomationHost
  WebKitWebView* automation_web_view() override {
    const WindowConfig* main = find_window_config(definition_.config, "main");
    if (!main) return nullptr;
    auto it = windows_.find("main");
    if (!main_given_to_automation_) {
      main_given_to_automation_ = true;
      if (it == windows_.end()) {
        if (!create_webview_window(*main, true)) return nullptr;
        it = windows_.find("main");
      }
      return it->second->webview();
    }
    // Further contexts are plain windows with the bridge, so tests can show
    // that only "main" is answered.
    WindowConfig extra = *main;
    extra.label = "automation-" + std::to_string(++automation_windows_);
    extra.url = "about:blank";
    if (!create_webview_window(extra, true)) return nullptr;
    return windows_.at(extra.label)->webview();
  }

 private:
  bool tracked(std::string_view label) const { return definition_.window_state.filter && definition_.window_state.filter(label); }

  void remember_state(WebviewWindow& window) {
    if (!tracked(window.label()) || !window.alive()) return;
    if (auto state = window.current_state()) saved_states_[window.label()] = state.value();
  }

  void persist_states() {
    auto dir = app_data_dir();
    if (!dir) return;
    if (auto saved = save_window_states(dir.value(), saved_states_); !saved) {
      std::fprintf(stderr, "window state could not be saved: %s\n", saved.error().c_str());
    }
  }

  void exit_application() {
    if (exiting_) return;
    exiting_ = true;
    for (auto& [label, window] : windows_) remember_state(*window);
    persist_states();
    if (on_event_) on_event_(*this, RunEvent::Exit);
    gtk_main_quit();
  }

  static gboolean on_ready(gpointer self) {
    auto* app = static_cast<GtkApp*>(self);
    if (app->definition_.setup) app->definition_.setup(*app);
    if (app->on_event_) app->on_event_(*app, RunEvent::Ready);
    return G_SOURCE_REMOVE;
  }

  static gboolean on_exit_requested(gpointer self) {
    static_cast<GtkApp*>(self)->exit_application();
    return G_SOURCE_REMOVE;
  }

  static gboolean on_terminate_signal(gpointer self) {
    static_cast<GtkApp*>(self)->exit_application();
    return G_SOURCE_REMOVE;
  }

  AppDefinition definition_;
  std::unique_ptr<Runtime> runtime_;
  WebKitWebContext* context_ = nullptr;
  bool automation_ = false;
  bool main_given_to_automation_ = false;
  int automation_windows_ = 0;
  bool exiting_ = false;
  std::map<std::string, std::unique_ptr<WebviewWindow>> windows_;
  SavedWindowStates saved_states_;
  RunEventHandler on_event_;
};

}  // namespace

Result<std::unique_ptr<Application>> build_application(int& argc, char**& argv, AppDefinition definition) {
  if (!gtk_init_check(&argc, &argv)) return fail("GTK could not open a display");
  auto app = std::make_unique<GtkApp>(std::move(definition));
  if (auto ready = app->init(); !ready) return std::move(ready).take_error();
  return std::unique_ptr<Application>(std::move(app));
}

}  // namespace tavo::platform
