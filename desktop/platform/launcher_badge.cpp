/*
 * Broadcasts one Update signal per call on the session bus, keeping no state between calls; both
 * failure paths, no bus and no send, come back as a failed Status with GLib's message.
 */
#include "platform/launcher_badge.hpp"

#include <gio/gio.h>

namespace tavo::platform {

Status emit_launcher_badge(const std::string& desktop_entry, std::optional<int64_t> count) {
  g_autoptr(GError) error = nullptr;
  g_autoptr(GDBusConnection) bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!bus) {
    std::string message = error ? error->message : "no session bus";
    // The text is copied out first, because clearing the error frees the string it points to.
    g_clear_error(&error);
    return fail("session bus unavailable: " + message);
  }
  const std::string app_uri = "application://" + desktop_entry;
  // Listeners match the path loosely; a stable per-entry path keeps updates
  // of one entry together.
  const std::string path = "/com/canonical/unity/launcherentry/" + std::to_string(g_str_hash(app_uri.c_str()));
  GVariantBuilder properties;
  g_variant_builder_init(&properties, G_VARIANT_TYPE("a{sv}"));
  g_variant_builder_add(&properties, "{sv}", "count", g_variant_new_int64(count.value_or(0)));
  // Visibility follows whether a count was given, not its value: 0 is sent as visible, while
  // nullopt sends 0 with visibility off.
  g_variant_builder_add(&properties, "{sv}", "count-visible", g_variant_new_boolean(count.has_value()));
  const gboolean sent =
      g_dbus_connection_emit_signal(bus, nullptr, path.c_str(), "com.canonical.Unity.LauncherEntry", "Update",
                                    g_variant_new("(sa{sv})", app_uri.c_str(), &properties), &error);
  if (!sent) {
    std::string message = error ? error->message : "signal not sent";
    g_clear_error(&error);
    return fail("launcher badge: " + message);
  }
  return {};
}

}  // namespace tavo::platform
