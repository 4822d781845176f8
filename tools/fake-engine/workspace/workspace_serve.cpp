/*
 * Runs the serve command from its arguments to its exit status. It prepares the root, fills a
 * workspace from the scenario, wires the protocol to an HTTP server on the loopback interface and
 * then stays in the main loop. The objects live inside one function and refer to each other, so
 * they are built in order of need and must last until the loop ends.
 */
#include "workspace/workspace_serve.hpp"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "base/discovery_record.hpp"
#include "base/executable_dir.hpp"
#include "base/frame_log.hpp"
#include "base/http_server.hpp"
#include "base/random_ids.hpp"
#include "base/serve_loop.hpp"
#include "jsonrpc/rpc_endpoint.hpp"
#include "workspace/fake_workspace.hpp"
#include "workspace/http_routes.hpp"
#include "workspace/media_routes.hpp"
#include "workspace/workspace_protocol.hpp"
#include "workspace/workspace_root.hpp"

namespace tavo::fake_engine {
namespace {

struct ServeOptions {
  std::string root;
  std::uint16_t port = 0;
};

std::optional<ServeOptions> parse_options(const std::vector<std::string>& args) {
  ServeOptions options;
  bool have_root = false, have_port = false;
  // Arguments are read in pairs. With "--root", "/x", "--port" the second round starts at index 2,
  // finds no index 3 and fails the parse. A flag given twice keeps its last value.
  for (std::size_t i = 0; i < args.size(); i += 2) {
    if (i + 1 >= args.size()) return std::nullopt;
    const auto& value = args[i + 1];
    if (args[i] == "--root") {
      options.root = value;
      have_root = true;
    } else if (args[i] == "--port") {
      const auto port = parse_port(value);
      if (!port) return std::nullopt;
      options.port = *port;
      have_port = true;
    } else {
      return std::nullopt;
    }
  }
  // The two flags record that an option was given, so port 0 is not mistaken for a missing one.
  if (!have_root || !have_port) return std::nullopt;
  return options;
}

}  // namespace

int run_workspace_serve(const std::vector<std::string>& args, const Scenario& scenario,
                        const WorkspaceScenario& workspace_scenario) {
  const auto options = parse_options(args);
  if (!options) {
    std::fputs("usage: tavo workspace serve --root <dir> --port <port>\n", stderr);
    return 2;
  }

  ServeLoop run;
  return exit_status_of([&] {
    // Before anything is written: a stop that comes as soon as the root
    // appears must end the run cleanly, not kill it half set up.
    run.handle_stop_signals(scenario.ignore_sigterm);
    const WorkspacePaths paths{options->root};
    const std::string instance_id = prepare_workspace_root(paths);
    // The scenario may publish a malformed token; the endpoint then expects that one.
    const std::string token = scenario.record_token.value_or(random_token());
    LoopbackHttpServer server(http_routes(std::make_shared<const MediaService>(
        MediaService{token, workspace_scenario.media, executable_dir() / kMediaLogFileName})));
    FakeWorkspace workspace = make_fake_workspace();
    // Only the first Workspace takes scripted histories, matched on the exact display name; a name
    // that fits nobody is ignored.
    for (auto& colleague : workspace.spaces.front().colleagues) {
      const auto scripted = workspace_scenario.histories.find(colleague.display_name);
      if (scripted != workspace_scenario.histories.end()) colleague.history = scripted->second;
    }
    // Set-up has to happen before the move below, after which the protocol's engine holds the live
    // workspace and this local one is spent.
    for (const auto& [label, setup] : workspace_scenario.space_setup) set_up_space(workspace, label, setup);
    WorkspaceProtocol protocol({token, workspace_scenario, std::move(workspace)});
    RpcEndpoint rpc(server.soup(), protocol, workspace_scenario.scripts, executable_dir() / kFrameLogFileName);
    // Set only now because the endpoint needs the protocol first. Until this line the engine's
    // default broadcast does nothing.
    protocol.engine().broadcast = [&rpc](const nlohmann::json& message) { rpc.broadcast(message); };
    // Listening starts once broadcasts are wired, and the port it returns is the one the record
    // names.
    const std::uint16_t port = server.listen(options->port);

    // Comes after listen, so the record cannot name a port that is not open yet. The callback
    // refers to locals here, which run.run() below keeps alive.
    run.publish_record_as_scripted(scenario, [&] {
      publish_discovery_record(paths.discovery_record(), discovery_record(port, instance_id, token, scenario),
                               scenario.record_mode);
    });
    run.run();
    return run.exit_status();
  });
}

}  // namespace tavo::fake_engine
