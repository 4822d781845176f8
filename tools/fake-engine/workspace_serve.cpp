/*
 * Runs the fake engine's HTTP and RPC server on a GLib main loop until a signal, a timer or a
 * failure ends it. The root is prepared first because the discovery record carries its instance
 * id, and listening comes before publishing because the record also needs the port that listen
 * returns. Signal handlers and timers share one ServeRun, which brings the exit status back once
 * the loop ends.
 */
#include "workspace_serve.hpp"

#include <glib-unix.h>
#include <glib.h>
#include <signal.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "discovery_record.hpp"
#include "executable_dir.hpp"
#include "fake_workspace.hpp"
#include "frame_log.hpp"
#include "http_server.hpp"
#include "main_loop_timer.hpp"
#include "media_routes.hpp"
#include "random_ids.hpp"
#include "rpc_endpoint.hpp"
#include "workspace_root.hpp"

namespace tavo::fake_engine {
namespace {

struct ServeOptions {
  std::string root;
  std::uint16_t port = 0;
};

// Reads the arguments as name and value pairs, so a name without a value fails. Order is free, a
// repeated option keeps its last value, and both options are required.
std::optional<ServeOptions> parse_options(const std::vector<std::string>& args) {
  ServeOptions options;
  bool have_root = false, have_port = false;
  for (std::size_t i = 0; i < args.size(); i += 2) {
    if (i + 1 >= args.size()) return std::nullopt;
    const auto& value = args[i + 1];
    if (args[i] == "--root") {
      options.root = value;
      have_root = true;
    } else if (args[i] == "--port") {
      // With one to five digits guaranteed, stoul cannot throw; "70000" gets past this test and
      // fails the range check below.
      if (value.empty() || value.size() > 5 || value.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
      const unsigned long port = std::stoul(value);
      if (port > 65535) return std::nullopt;
      options.port = static_cast<std::uint16_t>(port);
      have_port = true;
    } else {
      return std::nullopt;
    }
  }
  if (!have_root || !have_port) return std::nullopt;
  return options;
}

struct ServeRun {
  GMainLoop* loop = nullptr;
  int exit_status = 0;

  void stop(int status) {
    exit_status = status;
    g_main_loop_quit(loop);
  }
};

// GLib calls this from the main loop rather than inside the signal handler, so ordinary calls are
// fine here.
gboolean on_stop_signal(gpointer data) {
  static_cast<ServeRun*>(data)->stop(0);
  return G_SOURCE_CONTINUE;
}

}  // namespace

int run_workspace_serve(const std::vector<std::string>& args, const Scenario& scenario) {
  const auto started = std::chrono::steady_clock::now();
  const auto options = parse_options(args);
  if (!options) {
    std::fputs("usage: tavo workspace serve --root <dir> --port <port>\n", stderr);
    return 2;
  }

  // Declared outside the try block, so the server and endpoint are destroyed before the loop is
  // released, also after an exception.
  ServeRun run;
  run.loop = g_main_loop_new(nullptr, FALSE);
  try {
    const WorkspacePaths paths{options->root};
    const std::string instance_id = prepare_workspace_root(paths);
    // The scenario may publish a malformed token; the endpoint then expects that one.
    const std::string token = scenario.record_token.value_or(random_token());
    LoopbackHttpServer server(
        http_routes(std::make_shared<const MediaService>(MediaService{token, scenario.media, executable_dir() / kMediaLogFileName})));
    // Set up on the server before listen, with the same token as the media routes and the record.
    RpcEndpoint rpc(server.soup(), {token, scenario.rpc, make_fake_workspace()}, executable_dir() / kFrameLogFileName);
    const std::uint16_t port = server.listen(options->port);

    if (scenario.ignore_sigterm) {
      signal(SIGTERM, SIG_IGN);
    } else {
      g_unix_signal_add(SIGTERM, on_stop_signal, &run);
    }
    g_unix_signal_add(SIGINT, on_stop_signal, &run);

    // Capturing locals by reference works because g_main_loop_run below blocks while they are
    // still in scope.
    run_after(scenario.record_delay_ms, [&] {
      if (scenario.write_record) {
        // Caught here because the timer callback runs under GLib's C code, which an exception must
        // not cross to reach the outer handler. The return also skips the exit timer.
        try {
          publish_discovery_record(paths.discovery_record(), discovery_record(port, instance_id, token, scenario),
                                   scenario.record_mode);
        } catch (const std::exception& e) {
          std::fprintf(stderr, "fake engine: %s\n", e.what());
          run.stop(1);
          return;
        }
      }
      if (scenario.exit_after_ms) {
        // Counted from the start, but never before the record is out.
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
        // With an exit after 500 ms and 120 ms already elapsed, the timer gets the remaining 380.
        run_after(*scenario.exit_after_ms - static_cast<int>(elapsed.count()), [&] { run.stop(3); });
      }
    });
    g_main_loop_run(run.loop);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fake engine: %s\n", e.what());
    run.exit_status = 1;
  }
  g_main_loop_unref(run.loop);
  return run.exit_status;
}

}  // namespace tavo::fake_engine
