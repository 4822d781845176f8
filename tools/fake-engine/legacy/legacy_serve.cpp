/*
 * Runs `tavo serve` for the older engine from its arguments to its exit status. It builds the
 * stream, the state, the engine, the protocol and the endpoint in that order, as each needs the
 * one before, then listens, writes the log lines, hands over the discovery record for publishing
 * and enters the main loop. There are two ways to stop: an accepted `server.shutdown` closes the
 * sockets and waits for them, while SIGTERM stops the loop at once. The callbacks hold references
 * to the locals here, so these must live until the loop returns.
 */
#include "legacy/legacy_serve.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <utility>

#include "base/discovery_record.hpp"
#include "base/executable_dir.hpp"
#include "base/frame_log.hpp"
#include "base/http_server.hpp"
#include "base/main_loop_timer.hpp"
#include "base/random_ids.hpp"
#include "base/serve_loop.hpp"
#include "jsonrpc/rpc_endpoint.hpp"
#include "legacy/event_stream.hpp"
#include "legacy/legacy_engine.hpp"
#include "legacy/legacy_protocol.hpp"
#include "legacy/method_families.hpp"

namespace tavo::fake_engine {
namespace {

// How long a shutdown waits for the clients to answer the close.
constexpr auto kCloseWait = std::chrono::seconds(2);

std::filesystem::path data_directory() {
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') throw std::runtime_error("HOME is not set");
  const std::filesystem::path dir = std::filesystem::path(home) / ".tavo";
  // A directory that already exists is accepted with the mode it has; 0700 applies only to one
  // created here.
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    throw std::runtime_error("cannot create " + dir.string() + ": " + std::strerror(errno));
  }
  return dir;
}

void write_log_lines(std::uint16_t port, int count, const std::vector<std::string>& text) {
  std::printf("fake engine: tavo serve listening on 127.0.0.1:%u\n", static_cast<unsigned>(port));
  for (int i = 1; i <= count; ++i) std::printf("fake engine: log line %d\n", i);
  for (const auto& line : text) std::printf("%s\n", line.c_str());
  // When stdout is a pipe or a file it is buffered in blocks, so without the flush a reader
  // waiting for the listening line might not see it while the engine runs.
  std::fflush(stdout);
}

// Runs `finish` once every socket has closed, or at `deadline`.
void when_closed(const RpcEndpoint& rpc, std::chrono::steady_clock::time_point deadline,
                 const std::function<void()>& finish) {
  if (rpc.open_sockets() == 0 || std::chrono::steady_clock::now() >= deadline) {
    finish();
    return;
  }
  // Looks again every 50 ms, so `finish` can run slightly after the deadline. `finish` is copied
  // into each timer, but the endpoint is held by reference and must still exist when the timer
  // fires.
  run_after(50, [&rpc, deadline, finish] { when_closed(rpc, deadline, finish); });
}

}  // namespace

int run_legacy_serve(const std::vector<std::string>& args, const Scenario& scenario,
                     const LegacyScenario& legacy_scenario) {
  const auto port_arg = args.size() == 2 && args[0] == "--port" ? parse_port(args[1]) : std::nullopt;
  if (!port_arg) {
    std::fputs("usage: tavo serve --port <port>\n", stderr);
    return 2;
  }

  ServeLoop run;
  return exit_status_of([&] {
    const auto data_dir = data_directory();
    const auto record_file = data_dir / "serve.json";
    const std::string token = scenario.record_token.value_or(random_token());
    LoopbackHttpServer server({});
    EventStream stream(data_dir / kStreamLogFileName, legacy_scenario.stream.new_stream_at_start);
    LegacyState state =
        make_legacy_state(std::filesystem::current_path().string(), legacy_scenario.setup_state == "needs-credentials");
    state.organization_connected = legacy_scenario.organization;
    if (legacy_scenario.space_name) state.space_name = *legacy_scenario.space_name;
    state.organization_access = legacy_scenario.organization_access;
    state.switch_locked = legacy_scenario.switch_locked;
    LegacyEngine engine(token, legacy_scenario, std::move(state), stream);
    // The state has been moved into the engine by now, so the remaining changes must go to
    // `engine.state`; the local `state` no longer holds it.
    mark_busy_sessions(engine.state, legacy_scenario.busy);
    if (legacy_scenario.automation.colleague_jobs) add_colleague_jobs(engine.state);
    LegacyProtocol protocol(engine);
    RpcEndpoint rpc(server.soup(), protocol, legacy_scenario.scripts, executable_dir() / kFrameLogFileName);
    // Replaces the default sink, which does nothing, before the server listens, so that no client
    // can connect while events are still dropped.
    engine.broadcast = [&rpc](const nlohmann::json& message) { rpc.broadcast(message); };
    const std::uint16_t port = server.listen(*port_arg);

    bool shutting_down = false;
    engine.shut_down = [&] {
      // A second shutdown request returns here; otherwise it would start another wait and stop the
      // loop twice.
      if (std::exchange(shutting_down, true)) return;
      rpc.close_all();
      when_closed(rpc, std::chrono::steady_clock::now() + kCloseWait, [&] {
        unlink(record_file.c_str());
        run.stop(0);
      });
    };
    run.handle_stop_signals(scenario.ignore_sigterm, [&] {
      std::fputs("fake engine: stopping on SIGTERM\n", stderr);
      if (scenario.rewrite_record_on_stop) {
        // A failed rewrite is only reported, so that the stop below still happens. The rewritten
        // record carries a fresh random token, which does not match the one this engine admits.
        try {
          publish_discovery_record(record_file, legacy_discovery_record(port, random_token(), scenario),
                                   scenario.record_mode);
        } catch (const std::exception& e) {
          std::fprintf(stderr, "fake engine: %s\n", e.what());
        }
      } else {
        unlink(record_file.c_str());
      }
      run.stop(0);
    });
    write_log_lines(port, scenario.log_lines, legacy_scenario.log_text);
    // The record names the port that `listen` returned, so it can only be made once the server is
    // listening.
    run.publish_record_as_scripted(scenario, [&] {
      publish_discovery_record(record_file, legacy_discovery_record(port, token, scenario), scenario.record_mode);
    });
    run.run();
    return run.exit_status();
  });
}

}  // namespace tavo::fake_engine
