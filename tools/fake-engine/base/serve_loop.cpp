/*
 * Runs a GLib main loop and settles when it ends and with which status. SIGINT, the default
 * SIGTERM action, the scripted exit and a failed publish go through stop, which stores the status
 * and then quits the loop, so the last call decides. Signal sources and timers keep pointers to
 * the ServeLoop, which must outlive them.
 */
#include "base/serve_loop.hpp"

#include <glib-unix.h>
#include <signal.h>

#include <cstdio>
#include <exception>

#include "base/main_loop_timer.hpp"

namespace tavo::fake_engine {
namespace {

gboolean on_sigint(gpointer data) {
  static_cast<ServeLoop*>(data)->stop(0);
  return G_SOURCE_CONTINUE;
}

gboolean on_sigterm(gpointer data) {
  (*static_cast<std::function<void()>*>(data))();
  return G_SOURCE_CONTINUE;
}

}  // namespace

ServeLoop::ServeLoop() : loop_(g_main_loop_new(nullptr, FALSE)) {}

ServeLoop::~ServeLoop() { g_main_loop_unref(loop_); }

void ServeLoop::stop(int status) {
  exit_status_ = status;
  g_main_loop_quit(loop_);
}

void ServeLoop::handle_stop_signals(bool ignore_sigterm, std::function<void()> on_term) {
  if (ignore_sigterm) {
    signal(SIGTERM, SIG_IGN);
  } else {
    // Held in a member because GLib gets only its address; a local would be gone when the signal
    // arrives.
    on_sigterm_ = on_term ? std::move(on_term) : [this] { stop(0); };
    g_unix_signal_add(SIGTERM, on_sigterm, &on_sigterm_);
  }
  g_unix_signal_add(SIGINT, on_sigint, this);
}

void ServeLoop::publish_record_as_scripted(const Scenario& scenario, std::function<void()> publish) {
  // The scenario is captured by reference and must still exist when the timer fires.
  run_after(scenario.record_delay_ms, [this, &scenario, publish = std::move(publish)] {
    if (scenario.write_record) {
      try {
        publish();
      } catch (const std::exception& e) {
        std::fprintf(stderr, "fake engine: %s\n", e.what());
        stop(1);
        return;
      }
    }
    if (scenario.exit_after_ms) {
      // With exitAfterMs 500 and 200 ms already gone since construction, the exit timer gets 300.
      const auto elapsed =
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started_);
      run_after(*scenario.exit_after_ms - static_cast<int>(elapsed.count()), [this] { stop(3); });
    }
  });
}

int exit_status_of(const std::function<int()>& serve) {
  try {
    return serve();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fake engine: %s\n", e.what());
    return 1;
  }
}

std::optional<std::uint16_t> parse_port(const std::string& text) {
  // Five digits at most keep stoul in range: "65536" gets past this line and is refused below,
  // while "-1" fails on its sign.
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  const unsigned long port = std::stoul(text);
  if (port > 65535) return std::nullopt;
  return static_cast<std::uint16_t>(port);
}

}  // namespace tavo::fake_engine
