#include "crash/crash_storage.hpp"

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
  const auto ms = std::chrono::duration_cast<std::chrono::duration<long double, std::milli>>(since).count();
  if (ms <= 0) return 0;
  if (ms >= static_cast<long double>(std::numeric_limits<std::uint64_t>::max())) {
    return std::numeric_limits<std::uint64_t>::max();
  }
  return static_cast<std::uint64_t>(ms);
}

std::string system_message(std::string_view what, int err) { return std::string(what) + ": " + std::strerror(err); }

Status ensure_crash_report_directory(const std::filesystem::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) return fail(system_message("inspect crash report storage", errno));
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error) return fail("create crash report storage: " + error.message());
  } else if (!S_ISDIR(st.st_mode)) {
    return fail("Tavo crash report storage is not a private directory");
  }
  if (::chmod(path.c_str(), 0700) != 0) return fail(system_message("secure crash report storage", errno));
  return {};
}

Result<std::filesystem::path> crash_report_directory(const AppPort& app) {
  auto data = app.app_data_dir();
  if (!data) return fail("resolve crash report storage: " + data.error());
  auto dir = data.value() / "crash-reports";
  if (auto ensured = ensure_crash_report_directory(dir); !ensured) return std::move(ensured).take_error();
  return dir;
}

Result<std::filesystem::path> crash_run_marker(const AppPort& app) {
  auto dir = crash_report_directory(app);
  if (!dir) return dir;
  return dir.value() / ("desktop-run-" + std::to_string(::getpid()) + ".active");
}

Status retire_crash_run_marker_at(const std::filesystem::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return {};
    return fail(system_message("inspect crash run marker", errno));
  }
  if (!S_ISREG(st.st_mode)) return fail("crash run marker is not a regular file");
  if (::unlink(path.c_str()) != 0) return fail(system_message("retire crash run marker", errno));
  return {};
}

void clear_crash_tracking(const AppPort& app) {
  if (auto marker = crash_run_marker(app)) (void)retire_crash_run_marker_at(marker.value());
}

}  // namespace tavo::crash
