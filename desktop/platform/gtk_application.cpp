// The Application over GTK and WebKitGTK: one web context, the command
// bridge's checks, run events and the window-state store; windows, event
// delivery and automation each live in their own class.
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>
#include "common/json_depth.hpp"

#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <future>
#include <vector>

#include "commands/command_name.hpp"
#include "common/private_files.hpp"
#include "common/thread_pool_runtime.hpp"
#include "platform/application.hpp"
#include "platform/asset_scheme.hpp"
#include "platform/automation.hpp"
#include "platform/automation_windows.hpp"
#include "platform/event_delivery.hpp"
#include "platform/file_dialogs.hpp"
#include "platform/launcher_badge.hpp"
#include "platform/media_scheme_handler.hpp"
#include "platform/opener.hpp"
#include "platform/permission_set.hpp"
#include "platform/plugin_router.hpp"
#include "platform/relaunch.hpp"
#include "platform/rendering_policy.hpp"
#include "platform/reply_channel.hpp"
#include "platform/webview_window.hpp"
#include "platform/window_registry.hpp"
#include "platform/window_state_store.hpp"

namespace tavo::platform {
namespace {

// With the usual XDG default, an identifier of org.example.app gives
// ~/.local/share/org.example.app.
std::filesystem::path data_dir_for(const std::string& identifier) {
  return std::filesystem::path(g_get_user_data_dir()) / identifier;
}

// Own commands answer only our page in the top frame of window "main"
// (the bridge itself reaches no subframe).
std::optional<std::string> refusal_for(const WebviewWindow& window, const std::string& command) {
  // Plugin commands do not pass through here; bridge_message has authorize_plugin_call decide on
  // those, which lets other windows be considered.
  if (window.label() != "main") return "Command " + command + " is not allowed from window " + window.label();
  if (!window.shows_app_page()) return "Command " + command + " is not allowed from this page";
  return std::nullopt;
}

// Nothing is coerced: a message that is not an object, a missing property and a number such as 5
// all give nullopt.
std::optional<std::string> string_property(JSCValue* object, const char* name) {
  if (!jsc_value_is_object(object)) return std::nullopt;
  g_autoptr(JSCValue) value = jsc_value_object_get_property(object, name);
  if (!jsc_value_is_string(value)) return std::nullopt;
  g_autofree gchar* raw = jsc_value_to_string(value);
  return std::string(raw);
}

// Every window's icon, built into the executable; a build without it keeps
// the desktop's generic icon.
void set_default_window_icon() {
  if (g_autoptr(GdkPixbuf) icon = gdk_pixbuf_new_from_resource("/tavo/icons/32x32.png", nullptr)) {
    gtk_window_set_default_icon(icon);
  }
}

// Ties the parts together: windows report to it as WindowHost, plugins and commands act through
// it, and automation asks it for views. Nearly all its state belongs to the main thread; calls
// that may come from workers, such as show_file_dialog and open_path, post a job to the main loop
// instead of touching GTK directly.
class GtkApp final : public Application, public WindowHost, public AutomationHost, public PluginHost {
 public:
  GtkApp(AppDefinition definition, std::vector<std::string> launch_args)
      : definition_(std::move(definition)),
        runtime_(make_thread_pool_runtime()),
        launch_args_(std::move(launch_args)),
        events_(windows_),
        automation_windows_(definition_.config, windows_,
                            [this](const WindowConfig& config) { return bool(create_webview_window(config, true)); }) {}

  ~GtkApp() override {
    // Windows go first, while the context and the rest of this object still exist, because they
    // were created with this object as their host.
    windows_.clear();
    if (context_) g_object_unref(context_);
  }

  // Must succeed before any window is created: windows need the context with its schemes
  // registered, and create_webview_window looks up the saved states loaded at the end. A failure
  // to make the data directory stops the start.
  Status init() {
    auto dir = app_data_dir();
    if (!dir) return std::move(dir).take_error();
    const auto cache = std::filesystem::path(g_get_user_cache_dir()) / definition_.config.identifier;
    if (auto made = create_private_directories(dir.value()); !made) return made;
    g_autoptr(WebKitWebsiteDataManager) data =
        webkit_website_data_manager_new("base-data-directory", (dir.value() / "webview").c_str(),
                                        "base-cache-directory", (cache / "webview").c_str(), nullptr);
    context_ = webkit_web_context_new_with_website_data_manager(data);
    register_asset_scheme(context_);
    // The view is mapped to its window label on each lookup, so windows created later are covered
    // as well.
    register_media_scheme(context_, *runtime_, [this](WebKitWebView* view) { return windows_.label_of(view); });
    automation_ = enable_automation_if_requested(context_, *this);
    set_default_window_icon();
    saved_states_ = load_window_states(dir.value());
    return {};
  }

  // AppPort
  const AppConfig& config() const override { return definition_.config; }

  Result<std::filesystem::path> app_data_dir() const override { return data_dir_for(definition_.config.identifier); }

  WindowPort* window(std::string_view label) override { return windows_.find(label); }

  Result<WindowPort*> create_window(const WindowConfig& config) override { return create_webview_window(config, true); }

  void show_file_dialog(FileDialogRequest request, FileDialogDone done) override {
    // Callers on worker threads hop onto the main loop; GTK lives there.
    g_main_context_invoke(nullptr, run_dialog_job, new DialogJob{this, std::move(request), std::move(done)});
  }

  Status open_path(const std::filesystem::path& path) override {
    // The path is captured by value because on_main_thread can give up waiting while the job is
    // still queued; a reference could then outlive the caller's string.
    return on_main_thread([path] {
      g_autoptr(GFile) file = g_file_new_for_path(path.c_str());
      g_autofree char* uri = g_file_get_uri(file);
      return open_with_default_handler(uri);
    });
  }

  Status reveal_path(const std::filesystem::path& path) override {
    return on_main_thread([path] { return reveal_in_file_manager({path}); });
  }

  // The window plays no part, as the badge belongs to the desktop entry.
  Status set_badge(WindowPort&, std::optional<int64_t> count, const std::string& desktop_entry) override {
    return emit_launcher_badge(desktop_entry, count);
  }

  // Unlike persist_states, this hands a failure back to the caller instead of only logging it.
  Status save_window_state() override {
    windows_.for_each([this](WebviewWindow& window) { remember_state(window); });
    auto dir = app_data_dir();
    if (!dir) return std::move(dir).take_error();
    return save_window_states(dir.value(), saved_states_);
  }

  // Deferred to a turn of the loop, so the caller finishes its own work, such as sending a reply,
  // before the exit begins.
  void request_exit() override { g_idle_add(on_exit_requested, this); }

  // Runs on the main thread. The window state is saved before the new
  // process reads it; the exit clean-up (panels, run marker) runs once the
  // new process has started, and then this one ends at once.
  Status restart() override {
    windows_.for_each([this](WebviewWindow& window) { remember_state(window); });
    persist_states();
    // If the new process cannot start, this one carries on: no Exit event has been sent and
    // exiting_ is still false.
    if (auto started = start_new_instance(launch_args_); !started) return started;
    // Set before the Exit handler runs, so a main window closed by it does not start
    // exit_application as well.
    exiting_ = true;
    if (on_event_) on_event_(*this, RunEvent::Exit);
    // _exit skips destructors, atexit handlers and stdio flushing, so buffered output has to be
    // written out here.
    std::fflush(nullptr);
    _exit(0);
  }

  // Application
  Runtime& runtime() override { return *runtime_; }

  // Blocks until exit_application quits the loop. The handler is stored first because on_ready and
  // the exit path both call it.
  void run(RunEventHandler on_event) override {
    on_event_ = std::move(on_event);
    // GLib calls these back from the main loop, not from the signal handler itself, so they may
    // use GTK and write files.
    g_unix_signal_add(SIGTERM, on_terminate_signal, this);
    g_unix_signal_add(SIGINT, on_terminate_signal, this);
    g_idle_add_full(G_PRIORITY_HIGH, on_ready, this, nullptr);
    gtk_main();
  }

  // WindowHost
  WebKitWebContext* web_context() override { return context_; }
  bool controlled_by_automation() override { return automation_; }

  // Handles one call from a page: read the name, check permission, parse the arguments, then
  // dispatch to a plugin or to the app's invoke. Permission comes before parsing, so a refused
  // caller's arguments are never looked at. Each early return answers through the channel, so the
  // page is not left waiting.
  void bridge_message(WebviewWindow& window, JSCValue* message, WebKitScriptMessageReply* reply) override {
    ReplyChannel channel(message, reply);
    // The page sends the name as JSON text, quotes included, which is why the fallback carries its
    // own quotes and can take the same route as a real name.
    const std::string name_text = string_property(message, "cmd").value_or("\"<unnamed>\"");
    const auto name = command_name_from_json(name_text);
    if (!name) return channel.answer(fail(unknown_command_message(name_text)));
    const std::string& command = *name;
    std::string module, plugin_command;
    const bool plugin = parse_plugin_command(command, module, plugin_command);
    if (plugin) {
      auto allowed = authorize_plugin_call(module, plugin_command, {window.label(), window.shows_app_page()});
      if (!allowed) return channel.answer(std::move(allowed).take_error());
    } else if (auto refused = refusal_for(window, command)) {
      return channel.answer(fail(*refused));
    }
    // A call without arguments is treated as an empty object.
    const std::string args_text = string_property(message, "args").value_or("{}");
    // Nesting is measured on the raw text, so input that is too deep is never built into a tree.
    // It ends up discarded like malformed JSON, and both get the same answer.
    Json args =
        json_nesting_within(args_text) ? Json::parse(args_text, nullptr, false) : Json(Json::value_t::discarded);
    if (args.is_discarded()) return channel.answer(fail("invalid arguments for command " + command));
    if (plugin) {
      return handle_plugin_call(*this, window, window.resources(), module, plugin_command, args, channel.reply());
    }
    CommandCall call{command, std::move(args), CommandContext{this, &window, runtime_.get(), window.resources()},
                     channel.reply()};
    // A false result means the command is unknown and is answered here, so invoke must not have
    // used the reply in that case. After true, the reply is left to the command.
    if (!definition_.invoke || !definition_.invoke(std::move(call)))
      channel.answer(fail(unknown_command_message(command)));
  }

  // PluginHost
  std::vector<std::string> window_labels() const override { return windows_.labels(); }

  // Differs from create_window only in leaving the command bridge off; the label must still be
  // unused.
  Result<WindowPort*> create_panel_window(const WindowConfig& config) override {
    return create_webview_window(config, false);
  }

  EventHub& events() override { return events_.listeners(); }

  void emit_event(const std::string& event, const Json& payload, const std::optional<std::string>& target) override {
    events_.emit(event, payload, target);
  }

  void deliver_callback(const std::string& window_label, uint32_t callback, Json payload) override {
    events_.deliver_callback(window_label, callback, std::move(payload));
  }

  Status restore_window_state(const std::string& label) override {
    WebviewWindow* window = windows_.find(label);
    auto saved = saved_states_.find(label);
    // A missing window, no saved state and an untracked label all count as success, with nothing
    // to restore.
    if (!window || saved == saved_states_.end() || !tracked(label)) return {};
    const auto& state = saved->second;
    // The position is left alone if the size cannot be set.
    auto sized = window->set_size({state.width, state.height});
    if (!sized) return sized;
    return window->set_position({state.x, state.y});
  }

  void window_closing(WebviewWindow& window) override {
    if (tracked(window.label())) {
      // The geometry is read and written while the window still exists; by window_destroyed it is
      // too late to ask.
      remember_state(window);
      persist_states();
    }
  }

  void window_destroyed(WebviewWindow& window) override {
    // Copied, so the label stays usable below whatever happens to the window.
    const std::string label = window.label();
    events_.forget_window(label);
    // The object is inside its own signal handler; it is deleted once that returns.
    if (!windows_.remove_later(label)) return;
    // Closing "main" ends the application even when other windows are open.
    if (label == "main") exit_application();
  }

  Result<WindowPort*> create_webview_window(const WindowConfig& config, bool with_bridge) {
    // Labels are the key for listeners, saved states and permissions, so two windows must never
    // share one.
    if (windows_.contains(config.label)) return fail("a window labelled " + config.label + " already exists");
    WebviewOptions options;
    options.command_bridge = with_bridge;
    options.app_shell = config.label == "main";
    if (tracked(config.label)) {
      // The saved geometry goes in with the creation options, so a window with no saved entry
      // simply keeps its configured one.
      if (auto it = saved_states_.find(config.label); it != saved_states_.end()) options.restore = it->second;
    }
    auto created = WebviewWindow::create(*this, config, options);
    if (!created) return std::move(created).take_error();
    // The registry owns the window from here; the pointer returned below is borrowed.
    WebviewWindow& window = windows_.add(std::move(created).value());
    // Only "main" reports drops, matching emit_drop, which targets that label alone.
    if (config.label == "main" && config.drag_drop_enabled) {
      window.on_file_drops([this](const DropEvent& drop) { events_.emit_drop(drop); });
    }
    return static_cast<WindowPort*>(&window);
  }

  // AutomationHost
  WebKitWebView* automation_web_view() override { return automation_windows_.next_web_view(); }

 private:
  bool tracked(std::string_view label) const {
    // Without a filter no window is tracked, so nothing is saved or restored.
    return definition_.window_state.filter && definition_.window_state.filter(label);
  }

  void remember_state(WebviewWindow& window) {
    if (!tracked(window.label()) || !window.alive()) return;
    // If the state cannot be read, the earlier entry for the label is kept.
    if (auto state = window.current_state()) saved_states_[window.label()] = state.value();
  }

  void persist_states() {
    auto dir = app_data_dir();
    if (!dir) return;
    // Callers are closing a window or leaving, and a failed save must not stop them, so it is only
    // logged.
    if (auto saved = save_window_states(dir.value(), saved_states_); !saved) {
      std::fprintf(stderr, "window state could not be saved: %s\n", saved.error().c_str());
    }
  }

  void exit_application() {
    // Closing the main window, a signal and request_exit can all lead here, even one after
    // another; the flag lets the first one through and ignores the rest.
    if (exiting_) return;
    exiting_ = true;
    windows_.for_each([this](WebviewWindow& window) { remember_state(window); });
    persist_states();
    if (on_event_) on_event_(*this, RunEvent::Exit);
    // Quitting comes last, so run returns only after the state is written and the Exit handler has
    // finished.
    gtk_main_quit();
  }

  // Runs `work` on the main loop and waits for it; inline when already there.
  // A loop that has stopped turning gets a bounded wait, not a hung worker.
  static Status on_main_thread(std::function<Status()> work) {
    auto* task = new std::packaged_task<Status()>(std::move(work));
    // The future is taken before posting, because on the main thread the task runs, and is
    // deleted, inside the invoke call.
    std::future<Status> done = task->get_future();
    g_main_context_invoke_full(
        nullptr, G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
          (*static_cast<std::packaged_task<Status()>*>(data))();
          return G_SOURCE_REMOVE;
        },
        task, [](gpointer data) { delete static_cast<std::packaged_task<Status()>*>(data); });
    // After a timeout the task stays queued and may still run, which is why it lives on the heap
    // and its work must own what it captures.
    if (done.wait_for(std::chrono::seconds(30)) != std::future_status::ready) return fail("the desktop did not answer");
    try {
      // A task deleted without running breaks its promise, and get then throws future_error,
      // reported below in the same words as a timeout.
      return done.get();
    } catch (const std::future_error&) {
      return fail("the desktop did not answer");
    }
  }

  struct DialogJob {
    GtkApp* app;
    FileDialogRequest request;
    FileDialogDone done;
  };

  static gboolean run_dialog_job(gpointer data) {
    std::unique_ptr<DialogJob> job(static_cast<DialogJob*>(data));
    // Looked up here rather than in show_file_dialog, so the registry is read on the main loop.
    // Without a main window the dialog simply has no parent.
    WebviewWindow* main = job->app->windows_.find("main");
    GtkWindow* parent = main ? main->gtk_window() : nullptr;
    run_file_dialog(parent, job->request, std::move(job->done));
    return G_SOURCE_REMOVE;
  }

  static gboolean on_ready(gpointer self) {
    auto* app = static_cast<GtkApp*>(self);
    // setup runs before Ready is announced, so the handler can count on what setup created.
    if (app->definition_.setup) app->definition_.setup(*app);
    if (app->on_event_) app->on_event_(*app, RunEvent::Ready);
    return G_SOURCE_REMOVE;
  }

  static gboolean on_exit_requested(gpointer self) {
    static_cast<GtkApp*>(self)->exit_application();
    return G_SOURCE_REMOVE;
  }

  static gboolean on_terminate_signal(gpointer self) {
    // A terminal interrupt or a session's terminate request thus saves window state and sends
    // Exit, just like closing the main window.
    static_cast<GtkApp*>(self)->exit_application();
    return G_SOURCE_REMOVE;
  }

  // Members are built in this order: events_ takes windows_, and automation_windows_ takes both
  // definition_ and windows_, so those must stay declared above their users.
  AppDefinition definition_;
  std::unique_ptr<Runtime> runtime_;
  std::vector<std::string> launch_args_;
  WebKitWebContext* context_ = nullptr;
  bool automation_ = false;
  bool exiting_ = false;
  WindowRegistry windows_;
  EventDelivery events_;
  AutomationWindows automation_windows_;
  // Entries are added or overwritten but never erased, so saving keeps the geometry of windows
  // that were not opened this time.
  SavedWindowStates saved_states_;
  RunEventHandler on_event_;
};

}  // namespace

Result<std::unique_ptr<Application>> build_application(int& argc, char**& argv, AppDefinition definition) {
  std::vector<std::string> launch_args(argv, argv + argc);  // before GTK takes its own options
  apply_rendering_policy();                                 // before any web process inherits the environment
  // Removes the options GTK recognises from argv, and returns false without a display instead of
  // ending the process.
  if (!gtk_init_check(&argc, &argv)) return fail("GTK could not open a display");
  auto app = std::make_unique<GtkApp>(std::move(definition), std::move(launch_args));
  if (auto ready = app->init(); !ready) return std::move(ready).take_error();
  return std::unique_ptr<Application>(std::move(app));
}

}  // namespace tavo::platform
