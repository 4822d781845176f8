/*
 * Keeps a small file whose exact text says that a restart was asked for after an update, and runs
 * the commands that take it or restart the application. The path functions read, take and write
 * the file; the commands find its place in the application's data directory.
 * restart_after_update_command writes the file, retires the run marker and then restarts, in that
 * order.
 */
#include "crash/update_restart.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/private_files.hpp"
#include "common/unique_fd.hpp"
#include "crash/crash_storage.hpp"

namespace tavo::crash {
namespace {

// The accepted text is 27 bytes long, so this bound only limits how much of a wrong file is read;
// the exact comparison decides.
constexpr std::size_t kMarkerMaxBytes = 128;

// A restart does not come back; only a new process that could not be
// started is answered.
CommandOutcome restart_outcome(AppPort& app) {
  if (auto restarted = app.restart(); !restarted) return std::move(restarted).take_error();
  return Json(nullptr);
}

}  // namespace

Result<std::filesystem::path> update_restart_marker(const AppPort& app) {
  auto data = app.app_data_dir();
  if (!data) return fail("resolve app data directory: " + data.error());
  return data.value() / "update-restart.pending";
}

Result<bool> update_restart_marker_pending_at(const std::filesystem::path& path) {
  struct stat st {};
  // lstat looks at a link itself, so a link under this name fails the regular-file test below
  // instead of being followed.
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return false;
    return fail(system_message("inspect update restart marker", errno));
  }
  if (!S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) > kMarkerMaxBytes) {
    return fail("update restart marker is invalid");
  }
  auto bytes = read_bounded_regular_file(path, kMarkerMaxBytes);
  if (!bytes) return fail("read update restart marker: " + bytes.error());
  if (bytes.value() != kUpdateRestartMarkerText) return fail("update restart marker is invalid");
  return true;
}

Result<bool> take_update_restart_marker_at(const std::filesystem::path& path) {
  auto pending = update_restart_marker_pending_at(path);
  // An unreadable or invalid marker is passed on as the error and left on disk; only one with the
  // exact text goes on to be removed.
  if (!pending || !*pending) return pending;
  if (::unlink(path.c_str()) != 0) return fail(system_message("consume update restart marker", errno));
  return true;
}

Status write_update_restart_marker_at(const std::filesystem::path& path) {
  const auto parent = path.parent_path();
  if (parent.empty()) return fail("update restart marker has no parent directory");
  std::error_code error;
  std::filesystem::create_directories(parent, error);
  if (error) return fail("create app data directory: " + error.message());

  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) {
    // The old content does not matter, so even an invalid marker can be replaced, but a directory
    // or a link stops the write.
    if (!S_ISREG(st.st_mode)) return fail("update restart marker is not a regular file");
    // ENOENT means the file vanished after lstat, which is the state wanted here.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
      return fail(system_message("replace update restart marker", errno));
    }
  } else if (errno != ENOENT) {
    return fail(system_message("inspect update restart marker", errno));
  }

  // O_EXCL fails if anything, even a link, has appeared at the path since the check, so the text
  // goes only into a file created here.
  const int raw = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (raw < 0) return fail(system_message("create update restart marker", errno));
  Status written;
  {
    UniqueFd fd(raw);
    written = write_fully_and_flush(fd.get(), kUpdateRestartMarkerText);
    if (!written) written = fail("persist update restart marker: " + written.error());
  }
  // Half a marker reads as invalid and a whole one whose flush failed as
  // pending without a restart; neither may stay behind.
  if (!written) ::unlink(path.c_str());
  return written;
}

CommandOutcome take_update_restart_marker_command(const CommandContext& context, const Json&) {
  if (context.app == nullptr) return fail("resolve app data directory: no application");
  auto marker = update_restart_marker(*context.app);
  if (!marker) return std::move(marker).take_error();
  auto taken = take_update_restart_marker_at(marker.value());
  if (!taken) return std::move(taken).take_error();
  return Json(*taken);
}

CommandOutcome restart_after_update_command(const CommandContext& context, const Json&) {
  if (context.app == nullptr) return fail("resolve app data directory: no application");
  AppPort& app = *context.app;
  auto marker = update_restart_marker(app);
  if (!marker) return std::move(marker).take_error();
  // Both paths are resolved before the marker is written, so a failure up to here leaves nothing
  // to take back.
  auto run_marker = crash_run_marker(app);
  if (!run_marker) return std::move(run_marker).take_error();
  if (auto written = write_update_restart_marker_at(marker.value()); !written) return std::move(written).take_error();

  if (auto retired = retire_crash_run_marker_at(run_marker.value()); !retired) {
    std::string message = retired.error();
    // No restart follows this failure, so a marker left behind would make the next start treat
    // this run as one replaced by an update. If taking it back fails too, the message carries both
    // errors.
    if (auto rollback = take_update_restart_marker_at(marker.value()); !rollback) {
      message += "; rollback update restart marker: " + rollback.error();
    }
    return fail(message);
  }
  return restart_outcome(app);
}

CommandOutcome desktop_restart_for_update_command(const CommandContext& context, const Json&) {
  if (context.app == nullptr) return fail("the application cannot restart here");
  // Has to come before the restart, which does not return on success.
  clear_crash_tracking(*context.app);
  return restart_outcome(*context.app);
}

}  // namespace tavo::crash
