#include "crash/crash_tracking.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "common/private_files.hpp"
#include "common/unique_fd.hpp"
#include "crash/crash_draft.hpp"
#include "crash/crash_storage.hpp"
#include "crash/update_restart.hpp"

namespace tavo::crash {
namespace {

constexpr std::string_view kMarkerPrefix = "desktop-run-";
constexpr std::string_view kMarkerSuffix = ".active";

// An update restart pending when this marker was taken? Only true counts;
// an unreadable or invalid marker counts as none.
std::optional<struct timespec> pending_update_restart_time(const AppPort& app) {
  auto path = update_restart_marker(app);
  if (!path) return std::nullopt;
  auto pending = update_restart_marker_pending_at(path.value());
  if (!pending || !*pending) return std::nullopt;
  struct stat st {};
  if (::lstat(path->c_str(), &st) != 0) return std::nullopt;
  return st.st_mtim;
}

bool older_than(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// A process that has ended but not been reaped (its parent gone, under an
// init that does not reap) still answers signal 0; its run is over all the same.
bool has_ended_unreaped(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const auto name_end = line.rfind(')');
  return name_end != std::string::npos && line.compare(name_end, 4, ") Z ") == 0;
}

bool is_stale(int pid) {
  if (pid == ::getpid()) return true;
  if (::kill(pid, 0) == 0) return has_ended_unreaped(pid);
  return errno != EPERM;
}

Status arm_run_marker(const OpenDirectory& dir) {
  UniqueFd fd(
      ::openat(dir.fd(), crash_run_marker_name().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (fd.get() < 0) return fail(system_message("arm crash marker", errno));
  if (auto written = write_fully_and_flush(fd.get(), std::to_string(epoch_ms_now()) + "\n"); !written) {
    return fail("persist crash marker: " + written.error());
  }
  return {};
}

// One stale marker: reported when nothing explains it and no report waits,
// then removed. A pending report that cannot be read keeps the marker (the
// crash is not lost) and does not stop the scan.
Status handle_stale_marker(const OpenDirectory& dir, const std::string& marker, bool explained_by_update,
                           std::optional<std::string>& report_problem) {
  if (!explained_by_update) {
    auto pending = pending_crash_report_in(dir);
    if (!pending) {
      report_problem = pending.error();
      return {};
    }
    if (!*pending) {
      if (auto written = write_private_crash_json_in(dir, kPendingReportName, unclean_exit_draft(epoch_ms_now()));
          !written) {
        return written;
      }
    }
  }
  // Another start scanning at the same moment may have removed it first.
  if (::unlinkat(dir.fd(), marker.c_str(), 0) != 0 && errno != ENOENT)
    return fail(system_message("retire crash marker", errno));
  return {};
}

// Handles the marker `marker` when it is stale and a bounded regular file.
Status consider_marker(const OpenDirectory& dir, const std::string& marker, int pid,
                       const std::optional<struct timespec>& update_restart_time,
                       std::optional<std::string>& report_problem) {
  if (!is_stale(pid)) return {};
  struct stat st {};
  if (::fstatat(dir.fd(), marker.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return {};
    return fail(system_message("inspect crash marker", errno));
  }
  if (!S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) > kRunMarkerMaxBytes) return {};
  // A marker written before the update restart belongs to the replaced
  // run; one written after it is a crash like any other.
  const bool explained = update_restart_time && older_than(st.st_mtim, *update_restart_time);
  return handle_stale_marker(dir, marker, explained, report_problem);
}

Status scan_run_markers(const OpenDirectory& dir, const std::optional<struct timespec>& update_restart_time) {
  struct CloseDir {
    void operator()(DIR* d) const { ::closedir(d); }
  };
  // A listing of the directory already open, not of whatever its path
  // names now.
  const int listed = ::openat(dir.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  std::unique_ptr<DIR, CloseDir> listing(listed >= 0 ? ::fdopendir(listed) : nullptr);
  if (!listing) {
    const int err = errno;
    if (listed >= 0) ::close(listed);
    return fail(system_message("scan crash markers", err));
  }
  std::optional<std::string> report_problem;
  for (std::size_t seen = 0; seen < kMaxScannedEntries;) {
    errno = 0;
    const dirent* entry = ::readdir(listing.get());
    if (entry == nullptr) {
      if (errno != 0) return fail(system_message("read crash marker", errno));
      break;
    }
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    ++seen;
    const auto pid = run_marker_pid(name);
    if (!pid) continue;
    if (auto handled = consider_marker(dir, std::string(name), *pid, update_restart_time, report_problem); !handled) {
      return handled;
    }
  }
  // An earlier run with this process's id may lie beyond the entries
  // scanned; its marker would keep this run from arming.
  if (auto handled = consider_marker(dir, crash_run_marker_name(), ::getpid(), update_restart_time, report_problem);
      !handled) {
    return handled;
  }
  if (report_problem) std::fprintf(stderr, "Tavo crash tracking kept a crash marker: %s\n", report_problem->c_str());
  return {};
}

}  // namespace

std::optional<int> run_marker_pid(std::string_view name) {
  if (name.size() <= kMarkerPrefix.size() + kMarkerSuffix.size() || !name.starts_with(kMarkerPrefix) ||
      !name.ends_with(kMarkerSuffix)) {
    return std::nullopt;
  }
  std::string_view id = name.substr(kMarkerPrefix.size(), name.size() - kMarkerPrefix.size() - kMarkerSuffix.size());
  if (id.starts_with('+')) id.remove_prefix(1);
  if (id.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : id) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    if (value > 0xFFFF'FFFFull) return std::nullopt;
  }
  if (value < 2 || value > 0x7FFF'FFFFull) return std::nullopt;
  return static_cast<int>(value);
}

Status initialize_crash_tracking(const AppPort& app) {
  auto dir = open_crash_report_directory(app);
  if (!dir) return std::move(dir).take_error();
  const auto update_restart_time = pending_update_restart_time(app);
  // The scan may fail; this run still arms its marker so that its own
  // crash is not lost, and the scan's failure is answered afterwards.
  const Status scanned = scan_run_markers(*dir, update_restart_time);
  if (auto armed = arm_run_marker(*dir); !armed) {
    return scanned ? armed : fail(scanned.error() + "; " + armed.error());
  }
  return scanned;
}

}  // namespace tavo::crash
