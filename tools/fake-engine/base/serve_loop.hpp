#pragma once
// The main loop both engine generations serve in, with how they stop.
#include <glib.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "base/scenario.hpp"

namespace tavo::fake_engine {

class ServeLoop {
 public:
  ServeLoop();
  ~ServeLoop();
  ServeLoop(const ServeLoop&) = delete;
  ServeLoop& operator=(const ServeLoop&) = delete;

  // SIGINT stops with status 0. SIGTERM runs `on_sigterm` (by default a stop
  // with status 0), or nothing at all when `ignore_sigterm`.
  void handle_stop_signals(bool ignore_sigterm, std::function<void()> on_sigterm = {});

  // After the scenario's record delay, runs `publish` unless the scenario
  // withholds the record; then stops with status 3 at its "exitAfterMs",
  // counted from the start but never before the record is out. A throwing
  // `publish` is reported and stops with status 1.
  void publish_record_as_scripted(const Scenario& scenario, std::function<void()> publish);

  void run() { g_main_loop_run(loop_); }
  void stop(int status);
  int exit_status() const { return exit_status_; }

 private:
  GMainLoop* loop_;
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
  int exit_status_ = 0;
  std::function<void()> on_sigterm_;
};

// `serve`'s exit status; a throw is reported on standard error as status 1.
int exit_status_of(const std::function<int()>& serve);

// A decimal port 0..65535 as a command line gives it.
std::optional<std::uint16_t> parse_port(const std::string& text);

}  // namespace tavo::fake_engine
