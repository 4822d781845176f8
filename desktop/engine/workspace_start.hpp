#pragma once
// Finds or starts the Workspace Core of the Workspace root: attaches to a
// live engine, or launches `tavo workspace serve --root <root> --port 0` and
// confirms it by its discovery record. One process-wide lock serialises
// every call; a launch not confirmed in time stays pending inside it, and
// the next call for that root watches the same child instead of launching
// another.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "common/result.hpp"
#include "engine/workspace_root.hpp"

namespace tavo::engine {

// A launch of this process that is not confirmed yet.
struct OwnedWorkspaceStartup {
  std::filesystem::path root;
  pid_t pid = 0;
};

struct WorkspaceStartLock {
  std::mutex mutex;
  // Guarded by `mutex`.
  std::optional<OwnedWorkspaceStartup> pending;
  // Set when a call ended abnormally while holding the lock; never cleared.
  bool broken = false;
};

extern WorkspaceStartLock WORKSPACE_START_LOCK;

inline constexpr std::chrono::milliseconds workspace_confirm_window{20000};
inline constexpr std::chrono::milliseconds workspace_poll_interval{50};

struct WorkspaceStartOptions {
  // The engine executable; none means `tavo` beside the desktop executable.
  std::optional<std::filesystem::path> sidecar;
  std::chrono::milliseconds confirm_window = workspace_confirm_window;
  std::chrono::milliseconds poll_interval = workspace_poll_interval;
  WorkspaceStartLock* lock = &WORKSPACE_START_LOCK;
};

// `client_locale` is the interface's bare language tag; none means "en".
// Blocks for up to the confirmation window, plus any wait for the lock.
Result<WorkspaceDevConnection> connect_or_start_workspace(const std::optional<std::string>& client_locale,
                                                          const WorkspaceStartOptions& options = {});

// Watches the pending launch in `slot` (the caller holds the lock) until its
// record names the child, the child exits, or the window passes.
Result<WorkspaceDevConnection> observe_owned_workspace_start(std::optional<OwnedWorkspaceStartup>& slot,
                                                             const WorkspaceStartOptions& options = {});

}  // namespace tavo::engine
