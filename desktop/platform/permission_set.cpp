/*
 * Decides what a page may call, using a fixed table of module and command names plus one window
 * pattern. parse_plugin_command splits a call name into the parts that authorize_plugin_call
 * judges by grant, window label and page origin, in that order. The opener's URL scope is a
 * separate check on the address itself, so a grant for open_url says nothing about which addresses
 * may open. The table is built on first use and never changed.
 */
#include "platform/permission_set.hpp"

#include <fnmatch.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <map>
#include <set>

namespace tavo::platform {
namespace {

using Grants = std::map<std::string, std::set<std::string>, std::less<>>;

// A grant is no promise of an implementation: "append" is listed under "menu", yet the router's
// handler table has no entry for it and answers that it is not supported.
const Grants& grants() {
  static const Grants table = {
      {"app",
       {"bundle_type", "identifier", "name", "register_listener", "remove_listener", "supports_multiple_windows",
        "version", "framework_version"}},
      {"dialog", {"message", "open", "save"}},
      {"event", {"emit", "emit_to", "listen", "unlisten"}},
      {"image", {"from_bytes", "from_path", "new", "rgba", "size"}},
      {"menu",
       {"append",
        "create_default",
        "get",
        "insert",
        "is_checked",
        "is_enabled",
        "items",
        "new",
        "popup",
        "prepend",
        "remove",
        "remove_at",
        "set_accelerator",
        "set_as_app_menu",
        "set_as_help_menu_for_nsapp",
        "set_as_window_menu",
        "set_as_windows_menu_for_nsapp",
        "set_checked",
        "set_enabled",
        "set_icon",
        "set_text",
        "text"}},
      {"notification",
       {"batch", "cancel", "check_permissions", "create_channel", "delete_channel", "get_active", "get_pending",
        "is_permission_granted", "list_channels", "notify", "permission_state", "register_action_types",
        "register_listener", "remove_active", "request_permission", "show"}},
      {"opener", {"open_url", "reveal_item_in_dir"}},
      {"path", {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve", "resolve_directory"}},
      {"resources", {"close"}},
      {"tray",
       {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template", "set_icon_with_as_template", "set_menu",
        "set_show_menu_on_left_click", "set_temp_dir_path", "set_title", "set_tooltip", "set_visible"}},
      {"updater", {"check", "download", "download_and_install", "install"}},
      {"webview",
       {"create_webview_window", "get_all_webviews", "internal_toggle_devtools", "webview_position", "webview_size"}},
      {"window",
       {"activity_name",
        "available_monitors",
        "current_monitor",
        "cursor_position",
        "get_all_windows",
        "hide",
        "inner_position",
        "inner_size",
        "internal_toggle_maximize",
        "is_always_on_top",
        "is_closable",
        "is_decorated",
        "is_enabled",
        "is_focused",
        "is_fullscreen",
        "is_maximizable",
        "is_maximized",
        "is_minimizable",
        "is_minimized",
        "is_resizable",
        "is_visible",
        "monitor_from_point",
        "outer_position",
        "outer_size",
        "primary_monitor",
        "scale_factor",
        "scene_identifier",
        "set_focus",
        "show",
        "start_dragging",
        "theme",
        "title"}},
      {"window-state", {"filename", "restore_state", "save_window_state"}},
  };
  return table;
}

// Every grant is limited to windows whose label matches this pattern.
constexpr std::string_view granted_window_pattern = "main";

// Shell-style globs, as the permission patterns are written. Text that holds
// a NUL would reach fnmatch cut short, so it matches nothing.
bool glob_match(std::string_view pattern, std::string_view text) {
  if (text.find('\0') != std::string_view::npos) return false;
  return ::fnmatch(std::string(pattern).c_str(), std::string(text).c_str(), 0) == 0;
}

}  // namespace

bool parse_plugin_command(std::string_view name, std::string& module, std::string& command) {
  constexpr std::string_view prefix = "plugin:";
  if (name.substr(0, prefix.size()) != prefix) return false;
  const auto rest = name.substr(prefix.size());
  const auto bar = rest.find('|');
  // The first bar splits the name and both sides must be non-empty. For "plugin:window|show" the
  // rest is "window|show" and bar is 6, giving "window" and "show"; "plugin:|show" and
  // "plugin:window|" are refused. On refusal the two outputs keep their old values.
  if (bar == std::string_view::npos || bar == 0 || bar + 1 == rest.size()) return false;
  module = std::string(rest.substr(0, bar));
  command = std::string(rest.substr(bar + 1));
  return true;
}

Status authorize_plugin_call(std::string_view module, std::string_view command, const CallOrigin& origin) {
  const std::string name = "plugin:" + std::string(module) + "|" + std::string(command);
  auto it = grants().find(module);
  // An unknown module and an unknown command get the same answer. The inner set has no transparent
  // comparison, so the command must become a std::string for the lookup.
  if (it == grants().end() || !it->second.count(std::string(command)))
    return fail(name + " not allowed. Command not found");
  // The pattern has no wildcard, so just the exact label "main" passes; "main2" is refused.
  if (!glob_match(granted_window_pattern, origin.window_label)) {
    return fail(name + " not allowed on window \"" + origin.window_label + "\"");
  }
  if (!origin.local_page) return fail(name + " not allowed for remote pages");
  return {};
}

bool opener_url_in_scope(std::string_view url) {
  static constexpr std::array<std::string_view, 4> allowed = {"mailto:*", "tel:*", "http://*", "https://*"};
  return std::any_of(allowed.begin(), allowed.end(), [&](std::string_view p) { return glob_match(p, url); });
}

size_t granted_command_count() {
  size_t n = 0;
  // Names count once per module: "register_listener" under both "app" and "notification" adds two.
  for (const auto& [module, commands] : grants()) n += commands.size();
  return n;
}

}  // namespace tavo::platform
