/*
 * Turns a plugin command from a page into calls on the host and sends the outcome back through a
 * reply callback. handle_plugin_call looks the command up in a fixed table and passes the handler
 * a PluginCall; the handler decodes its arguments, does its work and answers. Grants are not
 * consulted here: that is the job of authorize_plugin_call, which has to come before this code
 * runs. Work that outlives a handler must copy what it needs from the PluginCall, as the file
 * dialog does with the reply.
 */
#include "platform/plugin_router.hpp"

#include <algorithm>
#include <functional>
#include <map>

#include "commands/command_args.hpp"
#include "platform/opener.hpp"
#include "platform/permission_set.hpp"
#include "platform/updater_plugin.hpp"
#include "platform/window_state_store.hpp"

namespace tavo::platform {
namespace {

// Lives on the stack of handle_plugin_call for one call. Its members other than "name" are
// references, and "args" refers to a local there, so keeping a PluginCall past the handler's
// return would leave them dangling.
struct PluginCall {
  PluginHost& host;
  WebviewWindow& caller;
  const std::shared_ptr<ResourceTable>& resources;
  std::string name;  // "plugin:<module>|<command>", for argument messages
  const Json& args;
  const Reply& reply;

  CommandArgs read() const { return CommandArgs(name, args); }
};

using Handler = void (*)(PluginCall&);

void answer(PluginCall& call, CommandOutcome outcome) { call.reply(std::move(outcome)); }

// Answers with the decoding error and returns false, so a handler must then return at once or it
// would reply twice. Chained with "||", the first bad argument ends the chain and just one error
// is sent.
template <class T>
bool take(PluginCall& call, const Result<T>& decoded) {
  if (decoded.ok()) return true;
  answer(call, fail(decoded.error()));
  return false;
}

void app_version(PluginCall& c) { answer(c, Json(c.host.config().version)); }
void app_name(PluginCall& c) { answer(c, Json(c.host.config().package.name)); }
void app_identifier(PluginCall& c) { answer(c, Json(c.host.config().identifier)); }

void event_listen(PluginCall& c) {
  auto event = c.read().required<std::string>("event");
  auto handler = c.read().required<uint32_t>("handler");
  if (!take(c, event) || !take(c, handler)) return;
  if (!valid_event_name(event.value())) return answer(c, fail("invalid event name " + event.value()));
  // The listener is registered under the caller's label, and event_unlisten passes the caller's
  // label too, so a page names its listeners by event and id alone.
  answer(c, Json(c.host.events().listen(c.caller.label(), event.value(), handler.value())));
}

void event_unlisten(PluginCall& c) {
  auto event = c.read().required<std::string>("event");
  auto id = c.read().required<uint32_t>("eventId");
  if (!take(c, event) || !take(c, id)) return;
  c.host.events().unlisten(c.caller.label(), event.value(), id.value());
  answer(c, Json(nullptr));
}

void emit_from_page(PluginCall& c, std::optional<std::string> target) {
  auto event = c.read().required<std::string>("event");
  if (!take(c, event)) return;
  if (!valid_event_name(event.value())) return answer(c, fail("invalid event name " + event.value()));
  const auto it = c.args.find("payload");
  // A missing payload is emitted as null, the same as an explicit null.
  c.host.emit_event(event.value(), it == c.args.end() ? Json(nullptr) : *it, target);
  answer(c, Json(nullptr));
}

void event_emit(PluginCall& c) { emit_from_page(c, std::nullopt); }

void event_emit_to(PluginCall& c) {
  auto target = c.read().required<std::string>("target");
  if (!take(c, target)) return;
  emit_from_page(c, target.value());
}

// Malformed parts are dropped instead of failing the dialog: a list holding the number 7 and a
// filter "Images" with extensions "png" and 3 yields one filter, Images with png. A filter without
// usable extensions is still kept.
std::vector<FileDialogFilter> read_filters(const Json& options) {
  std::vector<FileDialogFilter> filters;
  auto it = options.find("filters");
  if (it == options.end() || !it->is_array()) return filters;
  for (const auto& f : *it) {
    if (!f.is_object()) continue;
    FileDialogFilter filter;
    filter.name = f.value("name", "");
    if (auto ext = f.find("extensions"); ext != f.end() && ext->is_array()) {
      for (const auto& e : *ext) {
        if (e.is_string()) filter.extensions.push_back(e.get<std::string>());
      }
    }
    filters.push_back(std::move(filter));
  }
  return filters;
}

// The reply's shape depends on the request: null for no path, a string for a save or single-choice
// open, and an array for an open with "multiple", even when it holds one path. Missing or null
// options mean the defaults; other non-objects are refused.
void file_dialog(PluginCall& c, FileDialogRequest::Kind kind) {
  Json options = Json::object();
  if (auto it = c.args.find("options"); it != c.args.end() && !it->is_null()) {
    if (!it->is_object()) return answer(c, fail("invalid args `options` for command `" + c.name + "`: expected a map"));
    options = *it;
  }
  CommandArgs read(c.name, options);
  auto title = read.optional<std::string>("title");
  auto default_path = read.optional<std::string>("defaultPath");
  auto directory = read.optional<bool>("directory");
  auto multiple = read.optional<bool>("multiple");
  if (!take(c, title) || !take(c, default_path) || !take(c, directory) || !take(c, multiple)) return;
  FileDialogRequest request;
  request.kind = kind;
  request.title = title->value_or("");
  request.default_path = default_path->value_or("");
  request.directory = directory->value_or(false);
  request.multiple = multiple->value_or(false);
  request.filters = read_filters(options);
  const bool many = kind == FileDialogRequest::Kind::Open && request.multiple;
  const bool save = kind == FileDialogRequest::Kind::Save;
  // The callback may run after this handler has returned, so it copies the reply and the two flags
  // and holds nothing of "c".
  c.host.show_file_dialog(std::move(request), [reply = c.reply, many, save](std::vector<std::filesystem::path> paths) {
    // Network locations have no local path; a save there is refused, and an
    // open keeps the local files only.
    const auto remote = std::remove_if(paths.begin(), paths.end(), [](const auto& p) { return p.empty(); });
    // remove_if has only moved the kept paths forward, so comparing with the old end still tells
    // whether an empty one was among them; erasing first would lose that.
    if (remote != paths.end() && save) return reply(fail("Cannot save at this location"));
    paths.erase(remote, paths.end());
    // Reached both when no path came back and when an open returned network locations only.
    if (paths.empty()) return reply(Json(nullptr));
    if (!many) return reply(Json(paths.front().string()));
    Json list = Json::array();
    for (const auto& p : paths) list.push_back(p.string());
    reply(std::move(list));
  });
}

void dialog_open(PluginCall& c) { file_dialog(c, FileDialogRequest::Kind::Open); }
void dialog_save(PluginCall& c) { file_dialog(c, FileDialogRequest::Kind::Save); }

void opener_open_url(PluginCall& c) {
  auto url = c.read().required<std::string>("url");
  if (!take(c, url)) return;
  // open_with_default_handler makes no scope check itself, so this one has to precede it.
  if (!opener_url_in_scope(url.value())) return answer(c, fail("Not allowed to open url " + url.value()));
  auto opened = open_with_default_handler(url.value());
  answer(c, opened ? CommandOutcome(Json(nullptr)) : CommandOutcome(fail(opened.error())));
}

void opener_reveal(PluginCall& c) {
  auto paths = c.read().required<std::vector<std::string>>("paths");
  if (!take(c, paths)) return;
  std::vector<std::filesystem::path> items;
  for (const auto& p : paths.value()) {
    // One relative path refuses the whole list before anything is shown; it would otherwise
    // resolve against the process's working directory.
    if (!std::filesystem::path(p).is_absolute()) return answer(c, fail("path must be absolute: " + p));
    items.emplace_back(p);
  }
  auto shown = reveal_in_file_manager(items);
  answer(c, shown ? CommandOutcome(Json(nullptr)) : CommandOutcome(fail(shown.error())));
}

// The desktop shows notifications through the page's own interface, which
// WebKit allows for our page; the plugin only confirms that.
void notification_granted(PluginCall& c) { answer(c, Json(true)); }

void window_get_all(PluginCall& c) {
  Json labels = Json::array();
  for (const auto& label : c.host.window_labels()) labels.push_back(label);
  answer(c, std::move(labels));
}

// Accepts 1 to 256 bytes of letters, digits, "-", "/", ":" and "_". The cast matters because
// isalnum is undefined for negative char values.
bool valid_window_label(const std::string& label) {
  return !label.empty() && label.size() <= 256 && std::all_of(label.begin(), label.end(), [](char ch) {
    return std::isalnum(static_cast<unsigned char>(ch)) || ch == '-' || ch == '/' || ch == ':' || ch == '_';
  });
}

void webview_create_window(PluginCall& c) {
  auto options = c.read().required_record("options", "WebviewWindowOptions");
  if (!take(c, options)) return;
  CommandArgs read(c.name, options.value());
  auto label = read.required<std::string>("label");
  auto url = read.required<std::string>("url");
  auto title = read.optional<std::string>("title");
  auto width = read.optional<uint32_t>("width");
  auto height = read.optional<uint32_t>("height");
  if (!take(c, label) || !take(c, url) || !take(c, title) || !take(c, width) || !take(c, height)) return;
  if (!valid_window_label(label.value())) return answer(c, fail("invalid window label " + label.value()));
  // Panels are local web apps; nothing else may open in a window of ours.
  const auto& u = url.value();
  if (u.rfind("http://", 0) != 0 && u.rfind("https://", 0) != 0) return answer(c, fail("Not allowed to open url " + u));
  WindowConfig config;
  config.label = label.value();
  config.url = u;
  config.title = title->value_or("Tavo");
  // Defaults come before the clamp, so an absent width is 800, while 100 becomes 200 and 9000
  // becomes 8192.
  config.width = std::clamp<uint32_t>(width->value_or(800), 200, 8192);
  config.height = std::clamp<uint32_t>(height->value_or(600), 150, 8192);
  auto created = c.host.create_panel_window(config);
  answer(c, created ? CommandOutcome(Json(nullptr)) : CommandOutcome(fail(created.error())));
}

void resources_close(PluginCall& c) {
  auto rid = c.read().required<uint32_t>("rid");
  if (!take(c, rid)) return;
  // A missing table is tested first and gives the same answer as an id that cannot be closed.
  if (!c.resources || !c.resources->close(rid.value()))
    return answer(c, fail("resource id " + std::to_string(rid.value()) + " is invalid"));
  answer(c, Json(nullptr));
}

void window_state_filename(PluginCall& c) { answer(c, Json(window_state_file_name)); }

void window_state_save(PluginCall& c) {
  auto saved = c.host.save_window_state();
  answer(c, saved ? CommandOutcome(Json(nullptr)) : CommandOutcome(fail(saved.error())));
}

void window_state_restore(PluginCall& c) {
  auto label = c.read().required<std::string>("label");
  if (!take(c, label)) return;
  auto restored = c.host.restore_window_state(label.value());
  answer(c, restored ? CommandOutcome(Json(nullptr)) : CommandOutcome(fail(restored.error())));
}

// Differs from updater_download_and_install in the last argument alone. The reply is handed on, so
// nothing is answered here.
void updater_download_only(PluginCall& c) {
  updater_download(c.host, c.caller.label(), c.resources, c.args, c.reply, false);
}
void updater_download_and_install(PluginCall& c) {
  updater_download(c.host, c.caller.label(), c.resources, c.args, c.reply, true);
}
void updater_install_only(PluginCall& c) { updater_install(c.host, c.resources, c.args, c.reply); }

// Keys leave out the "plugin:" prefix. A new command needs an entry here and a grant in
// permission_set.cpp, since authorize_plugin_call refuses names without one.
const std::map<std::string, Handler, std::less<>>& handlers() {
  static const std::map<std::string, Handler, std::less<>> table = {
      {"app|version", app_version},
      {"app|name", app_name},
      {"app|identifier", app_identifier},
      {"event|listen", event_listen},
      {"event|unlisten", event_unlisten},
      {"event|emit", event_emit},
      {"event|emit_to", event_emit_to},
      {"dialog|open", dialog_open},
      {"dialog|save", dialog_save},
      {"opener|open_url", opener_open_url},
      {"opener|reveal_item_in_dir", opener_reveal},
      {"notification|is_permission_granted", notification_granted},
      {"window|get_all_windows", window_get_all},
      {"webview|create_webview_window", webview_create_window},
      {"resources|close", resources_close},
      {"updater|download", updater_download_only},
      {"updater|download_and_install", updater_download_and_install},
      {"updater|install", updater_install_only},
      {"window-state|filename", window_state_filename},
      {"window-state|save_window_state", window_state_save},
      {"window-state|restore_state", window_state_restore},
  };
  return table;
}

}  // namespace

void handle_plugin_call(PluginHost& host, WebviewWindow& caller, const std::shared_ptr<ResourceTable>& resources,
                        const std::string& module, const std::string& command, const Json& args, const Reply& reply) {
  const std::string name = "plugin:" + module + "|" + command;
  // Arguments that are not an object, such as null or an array, count as empty, so handlers can
  // look up keys without checking the type first.
  const Json object_args = args.is_object() ? args : Json::object();
  PluginCall call{host, caller, resources, name, object_args, reply};
  auto it = handlers().find(module + "|" + command);
  // Still answered, so the page is not left waiting: "menu|append" is granted but has no handler.
  if (it == handlers().end()) return answer(call, fail(name + " is not supported on this platform"));
  it->second(call);
}

}  // namespace tavo::platform
