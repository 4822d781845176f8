#include "engine/engine_process.hpp"

#include <signal.h>

#include <cerrno>
#include <climits>

#include "common/path_components.hpp"
#include "engine/executable_identity.hpp"

namespace tavo::engine {

bool process_is_alive(uint32_t pid) {
  if (pid == 0 || pid > static_cast<uint32_t>(INT_MAX)) return false;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

bool recorded_engine_is_running(uint32_t pid, const std::filesystem::path& engine) {
  if (!process_is_alive(pid)) return false;
  const auto running = engine::process_executable(pid);
  if (!running) return false;
  // The canonical engine, so the running file's own path (which the kernel
  // keeps, with " (deleted)" once replaced) matches by its text.
  const auto canonical = canonical_path(engine);
  return canonical && engine::same_executable_path(*running, *canonical);
}

}  // namespace tavo::engine
