/*
 * Prepares and starts the Workspace Core process. The executable is settled first, then the
 * environment, and the spawn comes last, so a failure in either leaves no process behind. The
 * environment is a list built from nothing: a variable of this process reaches the engine only
 * when it is added here by name.
 */
#include "engine/workspace_launch.hpp"

#include <sys/stat.h>

#include <cstdlib>

#include "commands/app_state.hpp"
#include "common/home.hpp"
#include "engine/detached_spawn.hpp"
#include "engine/legacy_source.hpp"
#include "engine/sidecar_path.hpp"

namespace tavo::engine {
namespace {

// A variable that is set but empty gives an empty string, not none, so it is still passed on.
std::optional<std::string> raw_env(const char* name) {
  if (const char* value = std::getenv(name)) return std::string(value);
  return std::nullopt;
}

Result<std::filesystem::path> engine_executable(const std::optional<std::filesystem::path>& sidecar) {
  auto path = workspace_engine_path(sidecar);
  if (!path) return path;
  struct stat st {};
  // stat follows links, so a link to a regular file is accepted, while a missing file or a
  // directory gets the message below.
  if (::stat(path->c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    return fail("The exact Tavo Core sidecar is unavailable");
  return path;
}

}  // namespace

Result<std::filesystem::path> workspace_engine_path(const std::optional<std::filesystem::path>& sidecar) {
  if (sidecar) return *sidecar;
  auto executable = desktop_executable_path();
  if (!executable) return fail("Cannot resolve Desktop executable");
  auto beside = bundled_sidecar_path(*executable);
  if (!beside) return fail("The exact Tavo Core sidecar is unavailable");
  return *beside;
}

Result<std::vector<std::string>> workspace_core_environment(const std::filesystem::path& root, const std::string& tag) {
  const auto path = raw_env("PATH");
  const auto system_root = raw_env("SystemRoot");
  // The engine's home lies inside the root, for example /r/home for the root /r, the same home
  // under which workspace_discovery_path looks for the engine's record.
  const std::string engine_home = (root / "home").native();

  std::vector<std::string> env;
  env.push_back("HOME=" + engine_home);
  env.push_back("USERPROFILE=" + engine_home);
  env.push_back("TAVO_UPDATE_CHECK=0");
  env.push_back("NO_COLOR=1");
  env.push_back("TAVO_CLIENT_LOCALE=" + tag);
  // HOME above no longer names the user's real home, so that one travels under a name of its own.
  auto host_home = user_home();
  if (!host_home) return std::move(host_home).take_error();
  env.push_back("TAVO_WORKSPACE_HOST_HOME=" + host_home->native());

  auto account = os_account_identity();
  if (!account) return std::move(account).take_error();
  const bool isolated = LOCAL_CANDIDATE_ISOLATION.load();
  std::optional<std::filesystem::path> explicit_source;
  if (auto value = raw_env("TAVO_DESKTOP_LEGACY_SOURCE_HOME")) explicit_source = std::filesystem::path(*value);
  auto legacy = legacy_source_home(account->home, isolated, explicit_source);
  if (!legacy) return std::move(legacy).take_error();
  // With isolation on, the discovery home and the legacy source are the same directory; with it
  // off, discovery uses the account's home even when the legacy source is elsewhere.
  const auto& discovery_home = isolated ? *legacy : account->home;

  env.push_back("TAVO_WORKSPACE_DISCOVERY_HOME=" + discovery_home.native());
  env.push_back("TAVO_WORKSPACE_LEGACY_SOURCE_HOME=" + legacy->native());
  if (account->shell) env.push_back("TAVO_WORKSPACE_HOST_SHELL=" + *account->shell);
  if (path) env.push_back("PATH=" + *path);
  if (system_root) env.push_back("SystemRoot=" + *system_root);
  return env;
}

Result<pid_t> launch_workspace_core(const std::filesystem::path& root, const std::string& tag,
                                    const std::optional<std::filesystem::path>& sidecar) {
  auto executable = engine_executable(sidecar);
  if (!executable) return std::move(executable).take_error();
  auto env = workspace_core_environment(root, tag);
  if (!env) return std::move(env).take_error();

  engine::DetachedSpawn spawn;
  spawn.program = *executable;
  // Port 0 lets the system pick a free port; the desktop learns the real number later from the
  // discovery record.
  spawn.argv = {executable->native(), "workspace", "serve", "--root", root.native(), "--port", "0"};
  spawn.env = std::move(env).value();
  auto pid = engine::spawn_detached(spawn);
  if (!pid) return fail("Cannot start Workspace Core");
  return *pid;
}

}  // namespace tavo::engine
