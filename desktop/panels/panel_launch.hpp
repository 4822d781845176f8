#pragma once
// start_panel: verifies an installed plugin panel command, runs it (through
// Node.js when it is a Node.js script) for at most 20 s, and answers the
// local URL it printed. A panel on a hinted port that was free before the
// launch is recorded so it is stopped at exit.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/result.hpp"
#include "panels/node_runtime.hpp"
#include "panels/owned_panels.hpp"

namespace tavo::panels {

struct PanelRequest {
  std::string command;
  std::vector<std::string> args;
  std::optional<std::string> cwd;
  std::optional<uint16_t> port_hint;
};

struct PanelLaunchOptions {
  std::vector<std::filesystem::path> node_system_locations = system_node_locations();
  uint64_t limit_seconds = 20;
  // How long to look for the server on the hinted port after the command
  // answered, so the one it started can be told apart from later ones.
  std::chrono::milliseconds listener_wait{2000};
};

// True when something accepts a connection on 127.0.0.1:port within 150 ms.
bool local_port_answers(uint16_t port);

// PATH for a panel command: ~/.tavo/bin, the runtime's directory, the usual
// tool directories, then the absolute entries of the desktop's PATH. None
// when an entry holds ":" and so cannot be joined.
std::optional<std::string> panel_path_value(const std::filesystem::path& home,
                                            const std::optional<std::filesystem::path>& runtime,
                                            const std::optional<std::string>& desktop_path);

// Reads HOME and PATH of the desktop process. Blocks for the whole launch.
Result<std::string> start_panel(const PanelRequest& request, OwnedPanels& owned,
                                const PanelLaunchOptions& options = {});

}  // namespace tavo::panels
