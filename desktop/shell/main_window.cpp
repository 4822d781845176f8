/*
 * Hands back the open window "main", or creates it if there is none, so callers need not check
 * first.
 */
#include "shell/main_window.hpp"

#include "shell/window_geometry.hpp"

namespace tavo::shell {

Result<WindowPort*> get_or_create_main_window(AppPort& app) {
  if (WindowPort* existing = app.window("main")) return existing;
  const WindowConfig* config = find_window_config(app.config(), "main");
  if (!config) return fail("main window configuration is missing");
  // A copy, so the minimum sizes set here override the entry's own without changing the
  // application's configuration.
  WindowConfig prepared = *config;
  prepared.min_width = main_min_width;
  prepared.min_height = main_min_height;
  auto created = app.create_window(prepared);
  if (!created) return fail("create main window: " + created.error());
  return created.value();
}

}  // namespace tavo::shell
