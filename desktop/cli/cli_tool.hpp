#pragma once
// The command-line tool `tavo` installed as ~/.tavo/bin/tavo from the copy
// beside the desktop executable: its status, the install, and the
// synchronisation that keeps a copy the desktop installed up to date without
// ever touching one it did not install.
#include <filesystem>
#include <string>

#include "common/result.hpp"

namespace tavo::cli {

struct CommandLineTavoStatus {
  std::string path;  // the managed tool, as text
  std::string bundled_version;
  bool available = false;
  bool installed = false;
  bool current = false;
  bool managed = false;
  bool blocked = false;
  bool operator==(const CommandLineTavoStatus&) const = default;
};

// `<data dir>/bin/tavo`; the flag selects the Windows name.
std::filesystem::path managed_cli_path(const std::filesystem::path& data_dir, bool windows = false);

// Never fails: problems show as flags.
CommandLineTavoStatus command_line_tavo_status_at(const std::filesystem::path& executable,
                                                  const std::filesystem::path& data_dir);

// Replaces the managed tool with the bundled one, whoever put it there, and
// writes the receipt. The answer is current and managed.
Result<CommandLineTavoStatus> install_command_line_tavo_at(const std::filesystem::path& executable,
                                                           const std::filesystem::path& data_dir);

// Installs when the tool is missing or an outdated copy of ours, rewrites a
// stale receipt for a current copy, and otherwise changes nothing.
Result<CommandLineTavoStatus> synchronize_command_line_tavo_at(const std::filesystem::path& executable,
                                                               const std::filesystem::path& data_dir);

}  // namespace tavo::cli
