/*
 * Runs a callback once from the main loop: run_after moves it to the heap, fire calls it, and
 * destroy frees it. A negative delay counts as 0.
 */
#include "base/main_loop_timer.hpp"

#include <glib.h>

namespace tavo::fake_engine {
namespace {

gboolean fire(gpointer data) {
  (*static_cast<std::function<void()>*>(data))();
  // Removing the source makes GLib call destroy, so the callback must not be deleted here.
  return G_SOURCE_REMOVE;
}

void destroy(gpointer data) { delete static_cast<std::function<void()>*>(data); }

}  // namespace

void run_after(int delay_ms, std::function<void()> action) {
  g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(delay_ms < 0 ? 0 : delay_ms), fire,
                     new std::function<void()>(std::move(action)), destroy);
}

}  // namespace tavo::fake_engine
