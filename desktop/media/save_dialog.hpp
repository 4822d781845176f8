#pragma once
// The native save dialog, asked from a command's worker thread.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "commands/app_port.hpp"
#include "common/result.hpp"

namespace tavo::media {

// Shows the save dialog with one filter "File" over `extensions` and waits
// for the user. None when the user cancelled. The chosen path is not checked
// here; the save checks it. Must not run on the main thread, which shows
// the dialog.
Result<std::optional<std::filesystem::path>> selected_destination(AppPort& app, const std::string& suggested_name,
                                                                  const std::vector<std::string>& extensions);

}  // namespace tavo::media
