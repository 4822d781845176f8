/*
 * Leads from a command name to a file under the plugins directory, then tells whether node must
 * run that file. Callers check the name first, since verified_panel_target puts it into a path as
 * given. The node decision rests on the extension or the file's first bytes, and the file is never
 * run here.
 */
#include "panels/panel_plugin.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "common/path_components.hpp"
#include "common/utf8_text.hpp"

namespace tavo::panels {
namespace {

bool is_name_byte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

bool is_shebang_separator(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == '/'; }

}  // namespace

bool is_valid_panel_command_name(std::string_view name) {
  for (char c : name) {
    if (!is_name_byte(c)) return false;
  }
  return true;
}

Result<std::filesystem::path> verified_panel_target(const std::filesystem::path& home, std::string_view command) {
  const std::filesystem::path link = home / ".tavo" / "bin" / std::string(command);
  struct stat st {};
  // lstat looks at the link itself; stat would follow it and S_ISLNK could not be true.
  if (::lstat(link.c_str(), &st) != 0) {
    return fail(std::string("installed panel command is unavailable: ") + std::strerror(errno));
  }
  if (!S_ISLNK(st.st_mode)) return fail("installed panel command is not a verified plugin link");
  auto target = canonical_path(link);
  if (!target) return fail("resolve installed panel command: " + target.error());
  // Both sides are resolved before they are compared, so a home directory that is itself reached
  // through a link still matches.
  auto plugins = canonical_path(home / ".tavo" / "plugins");
  if (!plugins) return fail("resolve installed plugins directory: " + plugins.error());
  struct stat target_st {};
  if (!lies_under(*target, *plugins) || ::stat(target->c_str(), &target_st) != 0 || !S_ISREG(target_st.st_mode)) {
    return fail("installed panel command escaped its verified plugin directory");
  }
  return *target;
}

bool shebang_names_node(std::string_view first_bytes) {
  // Without a newline, find gives npos and all the bytes are taken.
  std::string line = utf8_lossy(first_bytes.substr(0, first_bytes.find('\n')));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  for (char& c : line) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (line.size() < 2 || line.compare(0, 2, "#!") != 0) return false;
  std::size_t start = 0;
  // Runs one past the end so that the last piece is closed too. "#!/usr/bin/env node" splits into
  // "#!", "usr", "bin", "env" and "node", and matches; "nodejs" does not, since whole pieces are
  // compared.
  for (std::size_t i = 0; i <= line.size(); ++i) {
    if (i == line.size() || is_shebang_separator(line[i])) {
      const std::string_view piece(line.data() + start, i - start);
      if (piece == "node" || piece == "node.exe") return true;
      start = i + 1;
    }
  }
  return false;
}

Result<bool> panel_target_needs_node(const std::filesystem::path& target) {
  if (target.extension() == ".mjs") return true;
  const int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail(std::string("inspect installed panel command: ") + std::strerror(errno));
  char head[256];
  ssize_t n;
  do {
    n = ::read(fd, head, sizeof head);
  } while (n < 0 && errno == EINTR);
  // close may overwrite errno, so the read's value is saved first.
  const int read_errno = errno;
  ::close(fd);
  if (n < 0) return fail(std::string("inspect installed panel command: ") + std::strerror(read_errno));
  // An empty file gives n = 0 and so false: it is run directly.
  return shebang_names_node(std::string_view(head, static_cast<std::size_t>(n)));
}

}  // namespace tavo::panels
