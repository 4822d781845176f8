/*
 * Opens the directory that holds the crash files and removes run markers from it. Each way in by
 * path or application ends in open_crash_report_storage, which hands back an open descriptor, and
 * both retire functions share one helper working on a descriptor plus a name. Failures travel back
 * as messages with the system's error text, except in clear_crash_tracking.
 */
#include "crash/crash_storage.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <limits>
#include <string>

namespace tavo::crash {

std::uint64_t epoch_ms_now() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  // Kept in floating point so both range tests come before the integer cast, which is undefined
  // for a value out of range. The cast drops the fraction: 1500.9 becomes 1500.
  const auto ms = std::chrono::duration_cast<std::chrono::duration<long double, std::milli>>(since).count();
  if (ms <= 0) return 0;
  if (ms >= static_cast<long double>(std::numeric_limits<std::uint64_t>::max())) {
    return std::numeric_limits<std::uint64_t>::max();
  }
  return static_cast<std::uint64_t>(ms);
}

std::string system_message(std::string_view what, int err) { return std::string(what) + ": " + std::strerror(err); }

Result<OpenDirectory> open_crash_report_storage(const std::filesystem::path& path) {
  UniqueFd fd(open_directory_nofollow(AT_FDCWD, path));
  if (fd.get() < 0 && errno == ENOENT) {
    std::error_code error;
    // Parents made here get the default mode; only the last directory is narrowed to 0700 below.
    std::filesystem::create_directories(path, error);
    if (error) return fail("create crash report storage: " + error.message());
    // Opened by the same no-follow call as before, because another process may have put something
    // else at the path since it was created.
    fd = UniqueFd(open_directory_nofollow(AT_FDCWD, path));
  }
  if (fd.get() < 0) {
    if (errno == ELOOP || errno == ENOTDIR) return fail("Tavo crash report storage is not a private directory");
    return fail(system_message("inspect crash report storage", errno));
  }
  // Done at every open, so a directory that already existed with wider rights is narrowed too.
  if (::fchmod(fd.get(), 0700) != 0) return fail(system_message("secure crash report storage", errno));
  return OpenDirectory(std::move(fd), path);
}

Status ensure_crash_report_directory(const std::filesystem::path& path) {
  auto opened = open_crash_report_storage(path);
  if (!opened) return std::move(opened).take_error();
  return {};
}

Result<OpenDirectory> open_crash_report_directory(const AppPort& app) {
  auto data = app.app_data_dir();
  if (!data) return fail("resolve crash report storage: " + data.error());
  return open_crash_report_storage(data.value() / "crash-reports");
}

Result<std::filesystem::path> crash_report_directory(const AppPort& app) {
  auto dir = open_crash_report_directory(app);
  if (!dir) return std::move(dir).take_error();
  return dir->path();
}

// Process 4321 gets "desktop-run-4321.active". A later run given the same id gets the same name.
std::string crash_run_marker_name() { return "desktop-run-" + std::to_string(::getpid()) + ".active"; }

Result<std::filesystem::path> crash_run_marker(const AppPort& app) {
  auto dir = crash_report_directory(app);
  if (!dir) return dir;
  return dir.value() / crash_run_marker_name();
}

namespace {

// With AT_FDCWD a relative name is resolved from the working directory. The stat does not follow
// links, so a link fails the regular file test even when it points to a regular file.
Status retire_marker(int dir_fd, const std::filesystem::path& name) {
  struct stat st {};
  if (::fstatat(dir_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return {};
    return fail(system_message("inspect crash run marker", errno));
  }
  if (!S_ISREG(st.st_mode)) return fail("crash run marker is not a regular file");
  if (::unlinkat(dir_fd, name.c_str(), 0) != 0) return fail(system_message("retire crash run marker", errno));
  return {};
}

}  // namespace

Status retire_crash_run_marker_at(const std::filesystem::path& path) { return retire_marker(AT_FDCWD, path); }

Status retire_crash_run_marker_in(const OpenDirectory& dir, const std::string& name) {
  return retire_marker(dir.fd(), name);
}

void clear_crash_tracking(const AppPort& app) {
  // Opening creates the directory when it is missing, even though there is then no marker to
  // remove.
  if (auto dir = open_crash_report_directory(app)) (void)retire_crash_run_marker_in(*dir, crash_run_marker_name());
}

}  // namespace tavo::crash
