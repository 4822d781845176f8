/*
 * Launches the default program for a URI, or asks the file manager over D-Bus to show files and,
 * when that request fails, opens a folder through the same launch path. In test builds both can be
 * diverted to a log before anything starts. Failures return as a Status with GLib's message when
 * there is one.
 */
#include "platform/opener.hpp"

#include <gio/gio.h>

#include <cstdlib>
#include <fstream>

namespace tavo::platform {
namespace {

#ifdef TAVO_TEST_BUILD
// Test seam: with TAVO_TEST_OPENER_LOG set, what would be opened is
// appended to that file instead, so tests never start a browser.
bool logged_for_test(const std::string& what) {
  const char* log = std::getenv("TAVO_TEST_OPENER_LOG");
  if (!log) return false;
  std::ofstream(log, std::ios::app) << what << "\n";
  return true;
}
#else
bool logged_for_test(const std::string&) { return false; }
#endif

// Takes ownership of the error: the message is copied before the error is freed, so the caller
// must not use its pointer afterwards.
std::string take_message(GError* error, const char* fallback) {
  std::string message = error ? error->message : fallback;
  g_clear_error(&error);
  return message;
}

}  // namespace

Status open_with_default_handler(const std::string& uri) {
  if (logged_for_test("open " + uri)) return {};
  GError* error = nullptr;
  if (!g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error)) {
    return fail("open " + uri + ": " + take_message(error, "no program opens it"));
  }
  return {};
}

Status reveal_in_file_manager(const std::vector<std::filesystem::path>& paths) {
  if (paths.empty()) return fail("nothing to reveal");
  std::vector<std::string> uris;
  for (const auto& p : paths) {
    g_autoptr(GFile) file = g_file_new_for_path(p.c_str());
    g_autofree char* uri = g_file_get_uri(file);
    uris.emplace_back(uri);
  }
  std::string joined;
  // URIs percent-encode spaces ("a b" becomes "a%20b"), so a space can separate them in the log.
  for (const auto& u : uris) joined += (joined.empty() ? "" : " ") + u;
  if (logged_for_test("reveal " + joined)) return {};

  g_autoptr(GError) error = nullptr;
  g_autoptr(GDBusConnection) bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (bus) {
    GVariantBuilder items;
    g_variant_builder_init(&items, G_VARIANT_TYPE("as"));
    for (const auto& u : uris) g_variant_builder_add(&items, "s", u.c_str());
    // Waits at most 2000 ms for the reply, so a file manager that hangs cannot block the caller
    // for longer here.
    g_autoptr(GVariant) reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1",
        "ShowItems", g_variant_new("(ass)", &items, ""), nullptr, G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, &error);
    if (reply) return {};
  }
  // Neither a missing bus nor a failed call is reported; the fallback's own Status becomes the
  // result.
  g_clear_error(&error);
  // No file manager service: open the folder that holds the first item.
  g_autoptr(GFile) parent = g_file_new_for_path(paths.front().parent_path().c_str());
  g_autofree char* folder = g_file_get_uri(parent);
  std::string uri = folder;
  return open_with_default_handler(uri);
}

}  // namespace tavo::platform
