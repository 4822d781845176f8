/*
 * Checks which plugin calls and URLs a page may use, and how event listeners are found. A plugin
 * call first goes through parse_plugin_command, which splits its name into module and command;
 * authorize_plugin_call then decides from those two, the window label and whether the page is
 * local. URLs for the opener are judged separately by opener_url_in_scope. The EventHub tests
 * register listeners and check who is reached before and after removal.
 */
#include <gtest/gtest.h>

#include "platform/event_hub.hpp"
#include "platform/permission_set.hpp"

namespace tavo::platform {
namespace {

// Pins the total, so adding or dropping a grant fails here until the number is changed on purpose.
TEST(PermissionSet, GrantsExactlyTheResolvedCommands) { EXPECT_EQ(granted_command_count(), 125u); }

TEST(PermissionSet, AuthorisesByCommandWindowAndPage) {
  struct Case {
    std::string name;
    std::string label;
    bool local;
    std::string refusal;  // empty when allowed
  };
  // The last four rows keep a command that is granted on "main", so only the label or the remote
  // page can cause the refusal. "Main" and "main2" show that the label is compared whole and with
  // case.
  const std::vector<Case> cases = {
      {"plugin:app|version", "main", true, ""},
      {"plugin:event|listen", "main", true, ""},
      {"plugin:dialog|save", "main", true, ""},
      {"plugin:opener|open_url", "main", true, ""},
      {"plugin:updater|check", "main", true, ""},
      {"plugin:webview|create_webview_window", "main", true, ""},
      {"plugin:window-state|save_window_state", "main", true, ""},
      {"plugin:window|start_dragging", "main", true, ""},
      {"plugin:window|set_size", "main", true, "plugin:window|set_size not allowed. Command not found"},
      {"plugin:window|close", "main", true, "plugin:window|close not allowed. Command not found"},
      {"plugin:shell|execute", "main", true, "plugin:shell|execute not allowed. Command not found"},
      {"plugin:fs|read_file", "main", true, "plugin:fs|read_file not allowed. Command not found"},
      {"plugin:app|version", "panel-1", true, "plugin:app|version not allowed on window \"panel-1\""},
      {"plugin:app|version", "Main", true, "plugin:app|version not allowed on window \"Main\""},
      {"plugin:app|version", "main2", true, "plugin:app|version not allowed on window \"main2\""},
      {"plugin:app|version", "main", false, "plugin:app|version not allowed for remote pages"},
  };
  for (const auto& c : cases) {
    std::string module, command;
    // Refused commands must parse too; their refusal has to come from the next call.
    ASSERT_TRUE(parse_plugin_command(c.name, module, command)) << c.name;
    auto allowed = authorize_plugin_call(module, command, {c.label, c.local});
    if (c.refusal.empty()) {
      // The streamed text is evaluated only when the expectation fails, so error() is not read
      // from a result that is ok.
      EXPECT_TRUE(allowed.ok()) << c.name << ": " << allowed.error();
    } else {
      ASSERT_FALSE(allowed.ok()) << c.name << " on " << c.label;
      EXPECT_EQ(allowed.error(), c.refusal);
    }
  }
}

TEST(PermissionSet, PluginNamesNeedModuleAndCommand) {
  std::string module, command;
  // Both sides of the bar must be non-empty, and the prefix is matched with case.
  for (const char* name :
       {"get_home", "plugin:", "plugin:app", "plugin:|version", "plugin:app|", "Plugin:app|version"}) {
    EXPECT_FALSE(parse_plugin_command(name, module, command)) << name;
  }
}

TEST(PermissionSet, OpenerScopeAllowsOnlyMailTelAndWeb) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"https://tavo.example/docs", true},
      {"http://127.0.0.1:8080/", true},
      {"mailto:team@example.org", true},
      {"tel:+4912345", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"tavo-media://localhost/abc", false},
      {"tavo-app://localhost/index.html", false},
      {"HTTPS://x", false},
      {"http:relative", false},
      {"", false},
      {"ftp://host/file", false},
  };
  for (const auto& [url, allowed] : cases) EXPECT_EQ(opener_url_in_scope(url), allowed) << url;
}

TEST(EventHub, ListenersAreReachedByNameAndTargetUntilRemoved) {
  EventHub hub;
  const auto drop = hub.listen("main", "tavo://drag-drop", 7);
  hub.listen("main", "custom", 8);
  hub.listen("other", "custom", 9);
  EXPECT_EQ(hub.listeners_for("tavo://drag-drop", std::nullopt).size(), 1u);
  EXPECT_EQ(hub.listeners_for("custom", std::nullopt).size(), 2u);
  EXPECT_EQ(hub.listeners_for("custom", std::string("other")).front().handler, 9u);
  // The id is right but the window is not, so nothing may be removed; the success on the next line
  // shows the listener was still there.
  EXPECT_FALSE(hub.unlisten("other", "tavo://drag-drop", drop));
  EXPECT_TRUE(hub.unlisten("main", "tavo://drag-drop", drop));
  EXPECT_TRUE(hub.listeners_for("tavo://drag-drop", std::nullopt).empty());
  // Takes handler 9 away with its window, which leaves handler 8 of "main" as the one "custom"
  // listener.
  hub.forget_window("other");
  EXPECT_EQ(hub.listeners_for("custom", std::nullopt).size(), 1u);
}

TEST(EventHub, EventNamesAreASmallAlphabet) {
  for (const char* ok : {"tavo://drag-drop", "a_b:c/d-e"}) EXPECT_TRUE(valid_event_name(ok)) << ok;
  for (const char* bad : {"", "a b", "x');alert(1);('", "ü"}) EXPECT_FALSE(valid_event_name(bad)) << bad;
}

}  // namespace
}  // namespace tavo::platform
