/*
 * Stops the process named in a discovery record and then deletes that record. The record is read
 * once at the start: its pid is the one tested, signalled and waited for, and its text is kept to
 * be compared with a second reading just before the unlink. Testing and stopping a process come in
 * through RetirementSteps, so the sequence itself sends no signal. A step that fails ends the
 * sequence with its message.
 */
#include "engine/serve_retirement.hpp"

#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

#include "common/unique_fd.hpp"
#include "common/utf8_text.hpp"
#include "engine/discovery_record.hpp"
#include "engine/engine_process.hpp"
#include "engine/engine_search.hpp"
#include "engine/executable_identity.hpp"

namespace tavo::engine {
namespace {

std::string system_error(const char* what, int err) { return std::string(what) + ": " + std::strerror(err); }

// True once the process has gone; false when it still runs at the deadline.
// The first test comes right after the signal.
bool wait_until_gone(uint32_t pid, const RetirementSteps& steps) {
  // With the default 5000 ms window and 50 ms poll this makes about 100 rounds. The process is
  // tested before the clock, so one that goes during the last sleep still counts as gone.
  const auto deadline = std::chrono::steady_clock::now() + steps.stop_window;
  for (;;) {
    if (!steps.alive(pid)) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(steps.poll);
  }
}

Status remove_if_unchanged(const std::filesystem::path& record, const std::string& first_text) {
  struct stat st {};
  if (::lstat(record.c_str(), &st) != 0) {
    // The engine removed its own record on the way out.
    if (errno == ENOENT) return {};
    return fail(system_error("recheck retired serve discovery", errno));
  }
  auto again = read_private_discovery_at(record);
  if (!again) return std::move(again).take_error();
  // The whole text is compared, not only the pid, so a rewritten record that differs in any other
  // field is also left in place.
  if (again->text != first_text) {
    return fail("another Tavo engine started while the old engine was retiring; reconnect and retry");
  }
  if (::unlink(record.c_str()) != 0) return fail(system_error("remove retired serve discovery", errno));
  return {};
}

}  // namespace

RetirementSteps default_retirement_steps() {
  return {[](uint32_t pid) { return process_is_alive(pid); }, terminate_verified_legacy_process};
}

Status retire_discovered_serve_at(const std::filesystem::path& record, std::optional<uint32_t> expected,
                                  const RetirementSteps& steps) {
  auto first = read_private_discovery_at(record);
  if (!first) return std::move(first).take_error();
  const uint32_t pid = first->record.pid;
  if (expected && *expected != pid) return fail("the running Tavo engine changed; reconnect before restarting it");

  // A recorded process that is already gone needs no signal; its leftover record goes straight to
  // the removal step.
  if (steps.alive(pid)) {
    if (auto stopped = steps.terminate(pid); !stopped) return stopped;
    if (!wait_until_gone(pid, steps)) return fail("legacy Tavo engine did not stop within 5 seconds");
  }
  return remove_if_unchanged(record, first->text);
}

Status terminate_verified_legacy_process(uint32_t pid) {
  // Held from before the check to the signal, so a pid that is reused in
  // between cannot pass the check for one process and signal another.
  const UniqueFd pinned(static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0)));
  auto executable = process_executable(pid);
  if (!executable) return fail("inspect legacy Tavo process: " + executable.error());
  bool allowed = false;
  for (const auto& path : allowed_sidecar_paths()) {
    if (same_executable_path(*executable, path)) {
      allowed = true;
      break;
    }
  }
  if (!allowed) {
    return fail("refusing to stop pid " + std::to_string(pid) + ": " + utf8_lossy(executable->native()) +
                " is not a Desktop-managed Tavo engine");
  }
  // A negative descriptor means the process could not be pinned, for instance on a kernel without
  // pidfd_open, and the signal then goes by pid number. Both calls answer 0 on success and set
  // errno otherwise, so one test below serves both.
  const long sent = pinned.get() >= 0 ? ::syscall(SYS_pidfd_send_signal, pinned.get(), SIGTERM, nullptr, 0)
                                      : ::kill(static_cast<pid_t>(pid), SIGTERM);
  if (sent != 0) return fail(system_error("stop legacy Tavo engine", errno));
  return {};
}

}  // namespace tavo::engine
