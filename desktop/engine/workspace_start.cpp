/*
 * Attaches to the engine already running in the chosen root, or launches one and waits until its
 * record confirms it. A mutex lets one call work at a time, and the pending slot beside it holds a
 * child that was launched but not yet confirmed. A later call goes on watching that child and does
 * not start a second one. The slot is emptied when the child exits or is confirmed, and stays
 * filled after a timeout.
 */
#include "engine/workspace_start.hpp"

#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <thread>

#include "common/home.hpp"
#include "common/path_components.hpp"
#include "engine/discovery_record.hpp"
#include "engine/engine_process.hpp"
#include "engine/language_registry.hpp"
#include "engine/private_document.hpp"
#include "engine/record_watch.hpp"
#include "engine/workspace_launch.hpp"

namespace tavo::engine {

WorkspaceStartLock WORKSPACE_START_LOCK;

namespace {

Result<std::filesystem::path> chosen_workspace_root() {
  // A root given by the environment must already exist and pass the check; only the default root
  // is created, one level at a time.
  if (const char* explicit_root = std::getenv("TAVO_DESKTOP_WORKSPACE_ROOT")) {
    std::filesystem::path root(explicit_root);
    if (auto checked = checked_workspace_dev_directory(root); !checked) return std::move(checked).take_error();
    return root;
  }
  auto home = user_home();
  if (!home) return home;
  const auto data_dir = *home / ".tavo";
  if (auto created = create_private_workspace_directory(data_dir); !created) return std::move(created).take_error();
  const auto root = data_dir / "workspaces-v1";
  if (auto created = create_private_workspace_directory(root); !created) return std::move(created).take_error();
  return root;
}

enum class ChildState { Running, Exited, Unknown };

// With WNOHANG, waitpid answers 0 while the child runs, its pid once it has ended, and -1 on an
// error such as a child that was already collected. Exited also means collected, so the same pid
// must not be polled again.
ChildState poll_child(pid_t pid) {
  int status = 0;
  pid_t answer;
  do {
    answer = ::waitpid(pid, &status, WNOHANG);
  } while (answer < 0 && errno == EINTR);
  if (answer < 0) return ChildState::Unknown;
  return answer == pid ? ChildState::Exited : ChildState::Running;
}

// The confirmed engine runs on unowned; this thread only collects its exit.
void wait_for_exit_detached(pid_t pid) {
  // Without this wait the ended engine would remain a zombie for as long as the desktop runs.
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

Result<WorkspaceDevConnection> attach_or_launch(std::optional<OwnedWorkspaceStartup>& slot, const std::string& tag,
                                                const WorkspaceStartOptions& options) {
  auto root = chosen_workspace_root();
  if (!root) return std::move(root).take_error();

  if (slot) {
    if (same_components(slot->root, *root)) return observe_owned_workspace_start(slot, options);
    return fail("Another owned Workspace startup is still pending; no new engine was launched");
  }

  const auto discovery_path = workspace_discovery_path(*root);
  struct stat st {};
  if (::stat(discovery_path.c_str(), &st) == 0) {
    auto engine = workspace_engine_path(options.sidecar);
    if (!engine) return std::move(engine).take_error();
    auto attached = workspace_connection_at(*root, *engine);
    // Calls after a confirmed start also end here: the slot is empty by then, and the engine is
    // found through its record.
    if (attached) return attached;
    // Reads the record again to learn why attaching failed. An unreadable record or a live engine
    // stops the call; only a readable record of an engine that no longer runs leads on to a
    // launch.
    auto discovery = read_private_discovery_at(discovery_path);
    if (!discovery) return fail("Existing Workspace discovery is unsafe; data preserved");
    if (recorded_engine_is_running(discovery->record.pid, *engine)) {
      return fail("Existing Workspace engine cannot be safely attached");
    }
    // A stale record of a dead engine stays; the new engine replaces it.
  }

  auto child = launch_workspace_core(*root, tag, options.sidecar);
  if (!child) return std::move(child).take_error();
  // Filled before the first look, so a timeout leaves the pid for the next call to take up.
  slot = OwnedWorkspaceStartup{*root, *child};
  return observe_owned_workspace_start(slot, options);
}

}  // namespace

Result<WorkspaceDevConnection> observe_owned_workspace_start(std::optional<OwnedWorkspaceStartup>& slot,
                                                             const WorkspaceStartOptions& options) {
  const auto deadline = std::chrono::steady_clock::now() + options.confirm_window;
  const auto engine = workspace_engine_path(options.sidecar);
  if (!engine) return fail(engine.error());
  // The engine publishes its record ~20 ms after it starts; sleeping to the
  // end of each round would add the rest of the round to every start.
  std::optional<RecordWatch> watch;
  for (;;) {
    if (!slot) return fail("No owned Workspace startup");
    if (!watch) watch.emplace(workspace_discovery_path(slot->root));
    // Before the look, so a record written between the look and the wait
    // ends that wait at once.
    watch->arm();
    switch (poll_child(slot->pid)) {
      case ChildState::Unknown:
        return fail("Cannot inspect owned Workspace startup");
      case ChildState::Exited:
        // The child has been collected and its pid may be reused, so the slot is cleared; the next
        // call is free to launch again.
        slot.reset();
        return fail("Workspace Core startup failed; original data preserved");
      case ChildState::Running:
        break;
    }
    if (auto connection = workspace_connection_at(slot->root, *engine)) {
      auto discovery = read_private_discovery_at(workspace_discovery_path(slot->root));
      // The record must name our own child; another engine running in the same root does not
      // confirm this start.
      if (discovery && static_cast<pid_t>(discovery->record.pid) == slot->pid) {
        // Copied out first, because the reset destroys the slot that holds the pid.
        const pid_t confirmed = slot->pid;
        slot.reset();
        wait_for_exit_detached(confirmed);
        return connection;
      }
    }
    // Tested after the look, so even a window of zero gets one full try. The slot is kept.
    if (std::chrono::steady_clock::now() >= deadline) {
      return fail(
          "Workspace startup is not yet confirmed; attachment may be retried without restarting or resending tasks");
    }
    // The interval matters for a child that exits without writing a record: the next round's poll
    // notices it.
    watch->wait(options.poll_interval);
  }
}

Result<WorkspaceDevConnection> connect_or_start_workspace(const std::optional<std::string>& client_locale,
                                                          const WorkspaceStartOptions& options) {
  // Checked before the lock is taken, so a bad locale neither waits for another start nor launches
  // anything.
  auto tag = validated_interface_language(client_locale);
  if (!tag) return std::move(tag).take_error();

  WorkspaceStartLock& lock = *options.lock;
  // Held until the start is confirmed or given up, so a second caller waits and then finds either
  // a running engine or the pending child.
  std::unique_lock guard(lock.mutex);
  if (lock.broken) return fail("Workspace startup lock unavailable");
  try {
    return attach_or_launch(lock.pending, *tag, options);
  } catch (...) {
    // Whatever was half done (a confirmed child without its waiter) cannot
    // be trusted by later calls.
    lock.broken = true;
    throw;
  }
}

}  // namespace tavo::engine
