#pragma once
// The crash-reports directory under the application data directory, and the
// run marker that each run leaves there while it runs. A marker still there
// once its process is gone means that run did not end normally.
#include <cstdint>
#include <filesystem>

#include "commands/app_port.hpp"
#include "common/open_directory.hpp"
#include "common/result.hpp"

namespace tavo::crash {

inline constexpr const char* kPendingReportName = "pending-crash-report.json";

// Milliseconds since the Unix epoch: 0 before it, saturating above.
std::uint64_t epoch_ms_now();

// "<message>: <system error text>".
std::string system_message(std::string_view what, int err);

// Creates the directory (and parents) when missing, opens it once without
// following a link and sets it to 0700 through the descriptor; a link or
// anything but a directory is refused. Work in it goes through the
// descriptor, so the path swapped for a link meanwhile changes nothing
// outside it.
Result<OpenDirectory> open_crash_report_storage(const std::filesystem::path& path);
// The same, keeping nothing open.
Status ensure_crash_report_directory(const std::filesystem::path& path);

// <app data>/crash-reports, opened or ensured as above.
Result<OpenDirectory> open_crash_report_directory(const AppPort& app);
Result<std::filesystem::path> crash_report_directory(const AppPort& app);

// desktop-run-<pid>.active: its name, and its path in the crash-reports
// directory (not created).
std::string crash_run_marker_name();
Result<std::filesystem::path> crash_run_marker(const AppPort& app);

// Removes a run marker; nothing there is fine, anything but a regular file
// stays and fails. The `_in` form removes `name` from the open directory.
Status retire_crash_run_marker_at(const std::filesystem::path& path);
Status retire_crash_run_marker_in(const OpenDirectory& dir, const std::string& name);

// This run's marker retired at a normal end; failures are dropped, and a
// marker that stays is reported as an unclean exit by a later start.
void clear_crash_tracking(const AppPort& app);

}  // namespace tavo::crash
