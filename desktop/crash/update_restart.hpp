#pragma once
// The update-restart marker tells the next start that this restart followed
// an update: crash tracking then reports no unclean exit for the replaced
// run, and the older interface starts its engine at once when it takes the
// marker. Both restart commands retire this run's crash marker themselves.
#include <filesystem>

#include "commands/command.hpp"
#include "common/result.hpp"

namespace tavo::crash {

// The exact content of a pending marker.
inline constexpr std::string_view kUpdateRestartMarkerText = "start-bundled-sidecar-once\n";

// <app data>/update-restart.pending; nothing is created.
Result<std::filesystem::path> update_restart_marker(const AppPort& app);

// False when nothing is there; anything but the exact content is invalid.
Result<bool> update_restart_marker_pending_at(const std::filesystem::path& path);

// True when a pending marker was removed.
Result<bool> take_update_restart_marker_at(const std::filesystem::path& path);

// Writes a fresh marker in place of any earlier regular file; a marker that
// could not be completed is removed again.
Status write_update_restart_marker_at(const std::filesystem::path& path);

CommandOutcome take_update_restart_marker_command(const CommandContext& context, const Json& args);
// Neither answers on success: the process restarts.
CommandOutcome restart_after_update_command(const CommandContext& context, const Json& args);
CommandOutcome desktop_restart_for_update_command(const CommandContext& context, const Json& args);

}  // namespace tavo::crash
