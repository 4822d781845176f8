/*
 * Sends a scripted number of events at a given rate from the GLib main loop. After the delay, a
 * heap-allocated Burst records the start time and the number sent, and a repeating tick emits
 * whatever has fallen due since then. Engine and script are held by reference, so both must
 * outlive the timers.
 */
#include "legacy/event_burst.hpp"

#include <glib.h>

#include <algorithm>
#include <chrono>

#include "base/main_loop_timer.hpp"

namespace tavo::fake_engine {
namespace {

// Events go out in small batches on this tick, so a high rate does not need
// one timer per event.
constexpr guint kTickMs = 5;

struct Burst {
  LegacyEngine& engine;
  const EventBurstScript& script;
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
  long long sent = 0;
};

gboolean tick(gpointer data) {
  auto& burst = *static_cast<Burst*>(data);
  const auto elapsed_ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                                 burst.started)
                              .count();
  // Counting from the start time lets a late tick catch up. At 200 per second, 0 ms gives 1 event
  // due and 5 ms gives 2; the count caps it.
  const long long due = std::min<long long>(burst.script.count, elapsed_ms * burst.script.per_second / 1000 + 1);
  while (burst.sent < due) {
    nlohmann::json params = burst.script.params;
    params["index"] = ++burst.sent;
    burst.engine.emit(burst.script.method, std::move(params));
  }
  return burst.sent < burst.script.count ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

void finish(gpointer data) { delete static_cast<Burst*>(data); }

}  // namespace

void start_event_burst(LegacyEngine& engine, const EventBurstScript& burst) {
  run_after(burst.after_ms, [&engine, &burst] {
    auto* running = new Burst{engine, burst};
    // The first tick runs at once. If it already sends everything, no timer exists to free the
    // Burst, so it is freed here; otherwise GLib calls finish when the source is removed.
    if (tick(running) == G_SOURCE_CONTINUE) {
      g_timeout_add_full(G_PRIORITY_DEFAULT, kTickMs, tick, running, finish);
    } else {
      finish(running);
    }
  });
}

}  // namespace tavo::fake_engine
