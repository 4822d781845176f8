/*
 * Runs short-lived children and reads facts out of their output. The inspection first asks an
 * accepted login shell for its PATH and falls back to this process's own PATH, then looks the tool
 * up on that PATH and runs what it found with --version. Both children go through the same bounded
 * runner, which yields output only for a clean exit in time. A failed step leaves its field of the
 * status unset and is not reported as an error.
 */
#include "cli/terminal_probe.hpp"

#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "common/unicode_space.hpp"
#include "common/utf8_text.hpp"
#include "engine/executable_identity.hpp"

namespace tavo::cli {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kept_output_bytes = 65536;
constexpr auto probe_limit = std::chrono::seconds(2);
constexpr auto output_wait = std::chrono::milliseconds(100);
constexpr std::size_t most_path_entries = 256;
constexpr std::size_t most_version_lines = 8;
constexpr std::size_t longest_version = 80;
constexpr std::string_view marker = "__TAVO_TERMINAL_PATH__";
constexpr std::array<std::string_view, 5> accepted_shells = {"/bin/sh", "/bin/zsh", "/bin/bash", "/usr/bin/zsh",
                                                             "/usr/bin/bash"};

// Lines end at a line feed, without a carriage return before it; a last line
// without a line feed counts.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (end != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// Drops a multi-byte sequence that the cut left incomplete at the end.
void cut_at_whole_character(std::string& bytes) {
  std::size_t start = bytes.size();
  std::size_t continuation = 0;
  while (start > 0 && continuation < 4 && (static_cast<unsigned char>(bytes[start - 1]) & 0xC0) == 0x80) {
    --start;
    ++continuation;
  }
  if (start == 0) return;
  const auto lead = static_cast<unsigned char>(bytes[start - 1]);
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (length > 1 && continuation + 1 < length) bytes.resize(start - 1);
}

// WNOWAIT leaves the ended child as a zombie, which keeps its process id reserved until the caller
// has killed the group. Throws when waitid itself fails.
bool exited_without_reaping(pid_t pid, bool& succeeded) {
  siginfo_t info{};
  if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
    throw std::system_error(errno, std::generic_category());
  }
  // With WNOHANG, a child that is still running also gives a return of 0, but si_pid stays 0.
  if (info.si_pid != pid) return false;
  succeeded = info.si_code == CLD_EXITED && info.si_status == 0;
  return true;
}

bool is_version_byte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

// Both prefixes may occur together: "tavo v1.2.0" gives "1.2.0". The length limit applies to what
// is left after them.
std::optional<std::string> version_of_line(std::string_view line) {
  std::string_view t = trim_unicode_white_space(line);
  if (t.size() >= 5 && t.substr(0, 5) == "tavo ") t.remove_prefix(5);
  if (!t.empty() && t.front() == 'v') t.remove_prefix(1);
  if (t.size() > longest_version) return std::nullopt;
  for (char c : t) {
    if (!is_version_byte(c)) return std::nullopt;
  }
  // Only the part before the first dash must be three numbers: "1.2.0-beta.1" is checked as
  // "1.2.0" but returned whole.
  std::string_view core = t.substr(0, t.find('-'));
  for (int part = 0; part < 3; ++part) {
    const auto dot = core.find('.');
    if ((part < 2) == (dot == std::string_view::npos)) return std::nullopt;
    const std::string_view digits = core.substr(0, dot);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    core.remove_prefix(part < 2 ? dot + 1 : core.size());
  }
  return std::string(t);
}

std::string desktop_path() {
  const char* value = std::getenv("PATH");
  return value ? value : "";
}

}  // namespace

// The leading line feed puts the marker at the start of a line even when a start-up file printed
// text without ending it. PATH is passed as an argument to %s, so a percent sign in it is printed
// as it stands.
const std::string_view login_shell_script = "printf '\n__TAVO_TERMINAL_PATH__%s\n' \"$PATH\"";

std::optional<std::string> probe_output(panels::ChildCommand command) {
  command.own_process_group = true;
  command.null_stdin = true;
  command.capture_stderr = false;
  auto spawned = panels::spawn_with_pipes(command);
  if (!spawned) return std::nullopt;
  const pid_t pid = spawned->pid;
  std::optional<panels::PipeReader> reader;
  try {
    // One byte beyond the limit tells output of exactly 65536 bytes, which is kept whole, from
    // longer output that has to be cut.
    reader.emplace(spawned->stdout_fd, kept_output_bytes + 1);
  } catch (...) {
    panels::kill_and_reap(pid, true);
    return std::nullopt;
  }

  const auto start = Clock::now();
  bool succeeded = false;
  for (;;) {
    bool ended = false;
    try {
      ended = exited_without_reaping(pid, succeeded);
    } catch (...) {
      succeeded = false;
      break;
    }
    // On an overrun `succeeded` is still false, so whatever was printed by then is discarded
    // below.
    if (ended || Clock::now() - start >= probe_limit) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The group goes while its leader is still unreaped, so its id cannot yet
  // belong to anyone else.
  panels::kill_and_reap(pid, true);

  // A descendant that moved to another group can survive the kill and hold the pipe open, so the
  // wait for the remaining output is bounded too.
  auto outcome = reader->wait_until(Clock::now() + output_wait);
  if (!succeeded || !outcome || outcome->reader_died) return std::nullopt;
  std::string bytes = std::move(outcome->bytes);
  if (bytes.size() > kept_output_bytes) {
    bytes.resize(kept_output_bytes);
    cut_at_whole_character(bytes);
  }
  return bytes;
}

std::optional<std::filesystem::path> resolve_tavo_on_path(std::string_view path) {
  std::size_t taken = 0;
  while (taken < most_path_entries) {
    const auto colon = path.find(':');
    const std::string_view entry = path.substr(0, colon);
    // Empty and relative entries depend on the working directory; they are skipped and do not
    // count towards the limit.
    if (!entry.empty() && entry.front() == '/') {
      ++taken;
      const auto candidate = std::filesystem::path(entry) / "tavo";
      struct stat st {};
      // stat follows links, so a link to an executable regular file counts. The path returned is
      // the link's own, not its target's.
      if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0111) != 0) return candidate;
    }
    if (colon == std::string_view::npos) break;
    path.remove_prefix(colon + 1);
  }
  return std::nullopt;
}

std::optional<std::string> tavo_version_from(std::string_view output) {
  if (!is_valid_utf8(output)) return std::nullopt;
  const auto lines = lines_of(output);
  // Blank lines and other chatter use up the eight lines as well.
  for (std::size_t i = 0; i < lines.size() && i < most_version_lines; ++i) {
    if (auto version = version_of_line(lines[i])) return version;
  }
  return std::nullopt;
}

std::optional<std::string> login_shell_path_from(std::string_view output) {
  if (!is_valid_utf8(output)) return std::nullopt;
  for (auto line : lines_of(output)) {
    if (line.substr(0, marker.size()) != marker) continue;
    line.remove_prefix(marker.size());
    // An empty PATH after the first marker ends the search; later marker lines are not tried.
    if (line.empty()) return std::nullopt;
    return std::string(line);
  }
  return std::nullopt;
}

std::optional<std::string> user_login_shell() {
  if (const char* shell = std::getenv("SHELL"); shell != nullptr && *shell != '\0') return std::string(shell);
  std::vector<char> buffer(65536);
  struct passwd entry {};
  struct passwd* found = nullptr;
  if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
      found->pw_shell == nullptr || *found->pw_shell == '\0') {
    return std::nullopt;
  }
  // The entry's strings live in the local buffer, so the shell must be copied out before
  // returning.
  return std::string(found->pw_shell);
}

TerminalTavoStatus inspect(const std::filesystem::path& home, const std::filesystem::path& managed) {
  TerminalTavoStatus status;
  std::optional<std::string> path;
  const auto shell = user_login_shell();
  bool accepted = false;
  // The match is on the exact path: a shell outside the list, such as /usr/bin/fish, is not
  // started, and the desktop's own PATH is used.
  for (auto candidate : accepted_shells) accepted = accepted || (shell && *shell == candidate);
  if (accepted) {
    panels::ChildCommand command{.program = *shell, .args = {"-lic", std::string(login_shell_script)}, .cwd = home};
    command.environment = panels::environment_with({}, {"BASH_ENV", "ENV"});
    if (auto output = probe_output(std::move(command))) path = login_shell_path_from(*output);
  }
  // Has to be set before the fallback below fills `path`, or the source would always read as the
  // login shell.
  status.path_source = path ? "loginShell" : "desktopEnvironment";
  if (!path) path = desktop_path();

  const auto found = resolve_tavo_on_path(*path);
  if (!found) return status;
  status.path = utf8_lossy(found->native());
  status.uses_managed_cli = engine::same_executable_path(*found, managed);
  panels::ChildCommand version{.program = *found, .args = {"--version"}, .cwd = home};
  // The tool runs with the PATH it was found on, so a script's interpreter is looked up there too.
  version.environment = panels::environment_with({{"PATH", *path}});
  if (auto output = probe_output(std::move(version))) status.version = tavo_version_from(*output);
  return status;
}

}  // namespace tavo::cli
