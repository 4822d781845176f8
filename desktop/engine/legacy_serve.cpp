/*
 * Manages the single engine whose record and log lie in ~/.tavo. A start finds the engine program,
 * retires whatever the record names, picks a port and spawns, in that order, and the first failure
 * ends it. Starting and terminating hold one mutex for their whole run. The two readers take no
 * lock, so they may look while a start or a retirement is still under way.
 */
#include "engine/legacy_serve.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "common/home.hpp"
#include "engine/discovery_record.hpp"
#include "engine/engine_process.hpp"
#include "engine/engine_search.hpp"
#include "engine/serve_launch.hpp"
#include "engine/serve_log.hpp"
#include "engine/sidecar_path.hpp"

namespace tavo::engine {
namespace {

std::filesystem::path data_directory(const std::filesystem::path& home) { return home / ".tavo"; }

// Whatever lies at the record's place is an earlier engine to retire first.
Status retire_previous_engine(const std::filesystem::path& record, const RetirementSteps& steps) {
  // With lstat a dangling link at the record's place still counts as present and goes on to
  // retirement.
  struct stat st {};
  if (::lstat(record.c_str(), &st) != 0) {
    // Only a missing entry means there is nothing to retire. Any other error stops the start,
    // since an engine may still be running unseen.
    if (errno == ENOENT) return {};
    return fail(std::string("inspect previous Tavo engine: ") + std::strerror(errno));
  }
  // No expected pid here: a start retires whichever engine the record names.
  if (auto retired = retire_discovered_serve_at(record, std::nullopt, steps); !retired) {
    return fail("Tavo Desktop could not safely recover the previous engine: " + retired.error() +
                ". Stop the identified process or remove ~/.tavo/serve.json after confirming it is stale, then retry.");
  }
  return {};
}

}  // namespace

std::mutex LEGACY_SERVE_LOCK;

Result<std::filesystem::path> discovery_path() {
  auto home = user_home();
  if (!home) return std::move(home).take_error();
  return data_directory(*home) / "serve.json";
}

Result<uint32_t> start_serve(const StartServeOptions& options) {
  // Held until the return, so a second start waits through this one's retirement and spawn.
  const std::lock_guard lock(LEGACY_SERVE_LOCK);
  auto home = user_home();
  if (!home) return std::move(home).take_error();
  const auto log = data_directory(*home) / "serve.log";

  std::optional<std::filesystem::path> executable = options.desktop_executable;
  if (!executable) {
    auto running = desktop_executable_path();
    if (!running) return fail("resolve Tavo Desktop executable: " + running.error());
    executable = *running;
  }
  // Searched before anything is retired: when no engine can be found, the earlier one is left
  // running.
  auto engine = find_serve_engine({executable, *home, absolute_path_entries(std::getenv("PATH"))});
  if (!engine) return std::move(engine).take_error();
  const auto vorlix = bundled_vorlix(*executable);

  auto record = discovery_path();
  if (!record) return std::move(record).take_error();
  if (auto retired = retire_previous_engine(*record, options.retirement); !retired)
    return std::move(retired).take_error();

  // Chosen after the retirement, so a port the earlier engine held can be free again.
  auto port = choose_serve_port(options.preferred_port);
  if (!port) return std::move(port).take_error();
  auto pid = spawn_serve_process({*engine, *port, log, vorlix});
  if (!pid) return std::move(pid).take_error();
  return static_cast<uint32_t>(*pid);
}

std::optional<std::string> read_discovery() {
  auto record = discovery_path();
  if (!record) return std::nullopt;
  auto discovery = read_private_discovery_at(*record);
  // The record can outlive its engine, so a readable one is not enough: the process must be alive
  // too.
  if (!discovery || !process_is_alive(discovery->record.pid)) return std::nullopt;
  return std::move(discovery).value().text;
}

std::string read_serve_log() {
  auto home = user_home();
  if (!home) return "";
  return serve_log_tail(data_directory(*home) / "serve.log");
}

// The pid ties the request to one engine: if another has been started since, a late request does
// not retire it.
Status terminate_legacy_serve(uint32_t expected_pid, const RetirementSteps& steps) {
  const std::lock_guard lock(LEGACY_SERVE_LOCK);
  auto record = discovery_path();
  if (!record) return std::move(record).take_error();
  return retire_discovered_serve_at(*record, expected_pid, steps);
}

}  // namespace tavo::engine
