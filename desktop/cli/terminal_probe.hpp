#pragma once
// Which `tavo` a terminal would run: the user's login shell is asked for its
// PATH, `tavo` is looked up on it and asked for its version. Only reads.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "panels/child_process.hpp"

namespace tavo::cli {

struct TerminalTavoStatus {
  std::optional<std::string> path;
  std::optional<std::string> version;
  bool uses_managed_cli = false;
  std::string path_source;  // "loginShell" or "desktopEnvironment"
};

// The script a login shell runs to print its PATH after a marker line.
extern const std::string_view login_shell_script;

// The child's standard output (at most 64 KiB, cut at a whole character)
// when it exits with status 0 within 2 s. The child leads its own group,
// which is killed once it ends or overruns.
std::optional<std::string> probe_output(panels::ChildCommand command);

// The first of the first 256 absolute PATH entries holding an executable
// regular file `tavo`.
std::optional<std::filesystem::path> resolve_tavo_on_path(std::string_view path);

// The version from `tavo --version` output: the first of at most 8 lines
// reading like "tavo 1.2.0", "v1.2.0-beta.1" or "1.2.0".
std::optional<std::string> tavo_version_from(std::string_view output);

// The PATH after the first marker line of a login shell's output.
std::optional<std::string> login_shell_path_from(std::string_view output);

// SHELL when set and not empty, else the account's login shell.
std::optional<std::string> user_login_shell();

TerminalTavoStatus inspect(const std::filesystem::path& home, const std::filesystem::path& managed);

}  // namespace tavo::cli
