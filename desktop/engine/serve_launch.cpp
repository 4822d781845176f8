/*
 * Starts the engine as a detached child that writes both output streams to the log. The log's
 * directory and then the log are made ready first, because the child is given the open descriptor.
 * The pid is answered once the spawn succeeds, without waiting for the engine to listen.
 */
#include "engine/serve_launch.hpp"

#include <sys/wait.h>

#include <cerrno>
#include <string_view>
#include <thread>

#include "common/path_components.hpp"
#include "common/private_files.hpp"
#include "common/unique_fd.hpp"
#include "common/utf8_text.hpp"
#include "engine/detached_spawn.hpp"
#include "engine/serve_log.hpp"

extern char** environ;

namespace tavo::engine {
namespace {

// The "=" must follow the name directly, so TAVO_VORLIX_PATH_OLD=x is not taken for
// TAVO_VORLIX_PATH. The size test keeps the index inside the entry.
bool names_variable(std::string_view entry, std::string_view name) {
  return entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=';
}

// Nothing else observes the engine through this thread: it only keeps the
// ended engine from lingering as a zombie, which would still look alive.
void reap_when_done(pid_t pid) {
  try {
    std::thread([pid] {
      // Blocks until this child ends. Only an interrupting signal repeats the wait; any other
      // error ends the thread.
      while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  } catch (...) {
    // The engine runs already; without a reaper it is collected when the
    // desktop exits.
  }
}

}  // namespace

std::vector<std::string> serve_environment(const char* const* environment,
                                           const std::optional<std::filesystem::path>& vorlix) {
  std::vector<std::string> env;
  for (auto entry = environment; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    // An inherited TAVO_DESKTOP_SIDECAR is dropped because it is set anew below; two entries of
    // one name would leave the choice to whoever reads them.
    if (names_variable(text, "TAVO_CODE_RUNTIME_PATH") || names_variable(text, "TAVO_DESKTOP_SIDECAR")) continue;
    // Without a bundled `vorlix` an inherited path is passed on unchanged.
    if (vorlix && names_variable(text, "TAVO_VORLIX_PATH")) continue;
    env.emplace_back(text);
  }
  env.emplace_back("TAVO_DESKTOP_SIDECAR=1");
  if (vorlix) env.push_back("TAVO_VORLIX_PATH=" + vorlix->native());
  return env;
}

Result<pid_t> spawn_serve_process(const ServeLaunch& launch) {
  const auto parent = parent_components(launch.log);
  if (!parent || parent->empty()) return fail("serve log has no parent directory");
  const auto data_dir = join_components(*parent);
  if (auto created = create_private_directories(data_dir); !created) {
    return fail("create Tavo data directory: " + created.error());
  }
  auto opened = open_serve_log(launch.log);
  if (!opened) return std::move(opened).take_error();
  // Owns the descriptor from here on, keeping it open through the spawn and closing the desktop's
  // copy on every return.
  const UniqueFd log(*opened);

  DetachedSpawn spawn;
  spawn.program = launch.engine;
  // The first argument is the program's own path by convention; a port of 8080 gives "serve",
  // "--port", "8080" after it.
  spawn.argv = {launch.engine.native(), "serve", "--port", std::to_string(launch.port)};
  spawn.env = serve_environment(environ, launch.vorlix);
  spawn.stdout_fd = log.get();
  spawn.stderr_fd = log.get();
  auto pid = spawn_detached(spawn);
  // A path need not be valid UTF-8, so it is converted before it goes into the message.
  if (!pid) return fail("could not start " + utf8_lossy(launch.engine.native()) + ": " + pid.error());
  reap_when_done(*pid);
  return *pid;
}

}  // namespace tavo::engine
