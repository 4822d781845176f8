#pragma once
// Crash tracking at start: a run marker left by a run whose process is gone
// becomes a pending "unclean_exit" report (unless an update restart
// explains it), and this run arms its own marker.
#include "commands/app_port.hpp"
#include "common/result.hpp"

namespace tavo::crash {

inline constexpr std::size_t kMaxScannedEntries = 64;
inline constexpr std::uint64_t kRunMarkerMaxBytes = 256;

// The process id a marker file name stands for, when it is one.
std::optional<int> run_marker_pid(std::string_view file_name);

Status initialize_crash_tracking(const AppPort& app);

}  // namespace tavo::crash
