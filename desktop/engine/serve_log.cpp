#include "engine/serve_log.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "common/open_directory.hpp"
#include "common/unique_fd.hpp"
#include "common/utf8_text.hpp"

namespace tavo::engine {
namespace {

// Enough for 40 long lines; a log is read from here on so a runaway engine
// cannot make the desktop read gigabytes.
constexpr off_t tail_window = 1 << 20;

std::string system_error(const char* what, int err) { return std::string(what) + ": " + std::strerror(err); }

Result<std::string> read_from(int fd, off_t offset, off_t size) {
  std::string bytes(static_cast<std::size_t>(size - offset), '\0');
  std::size_t used = 0;
  while (used < bytes.size()) {
    const ssize_t n = ::pread(fd, bytes.data() + used, bytes.size() - used, offset + static_cast<off_t>(used));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(std::strerror(errno));
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
  }
  bytes.resize(used);
  return bytes;
}

std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto feed = text.find('\n');
    std::string_view line = text.substr(0, feed);
    if (feed != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (feed == std::string_view::npos) break;
    text.remove_prefix(feed + 1);
  }
  return lines;
}

}  // namespace

Status checked_private_data_directory(const std::filesystem::path& dir) {
  struct stat st {};
  if (::lstat(dir.c_str(), &st) != 0) return fail(system_error("inspect Tavo data directory", errno));
  if (!S_ISDIR(st.st_mode)) return fail("Tavo data directory must be a real private directory");
  if (st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
    return fail("Tavo data directory must be owned by this user with mode 0700");
  }
  return {};
}

Result<int> open_serve_log(const std::filesystem::path& log) {
  auto data = open_owned_directory(nullptr, log.parent_path(), "Tavo data directory");
  if (!data) return std::move(data).take_error();
  const auto name = log.filename();
  // Non-blocking, so a pipe planted in its place cannot hang the start.
  constexpr int flags = O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  UniqueFd fd(::openat(data->fd(), name.c_str(), flags | O_CREAT, 0600));
  if (fd.get() < 0) return fail(system_error("open serve log", errno));
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return fail(system_error("open serve log", errno));
  if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
    return fail("open serve log: serve log must be a regular file of this user");
  if (st.st_nlink > 1) {
    // Another name of some other file: truncating and filling it would
    // write that file. Only our name goes; the other file stays as it was.
    fd = UniqueFd();
    if (::unlinkat(data->fd(), name.c_str(), 0) != 0) return fail(system_error("replace hard-linked serve log", errno));
    fd = UniqueFd(::openat(data->fd(), name.c_str(), flags | O_CREAT | O_EXCL, 0600));
    if (fd.get() < 0) return fail(system_error("replace hard-linked serve log", errno));
  }
  // A log kept from an older desktop may be readable by others; the engine
  // may write secrets into it.
  if (::fchmod(fd.get(), 0600) != 0 || ::ftruncate(fd.get(), 0) != 0)
    return fail(system_error("open serve log", errno));
  const int status = ::fcntl(fd.get(), F_GETFL);
  if (status < 0 || ::fcntl(fd.get(), F_SETFL, status & ~O_NONBLOCK) != 0)
    return fail(system_error("open serve log", errno));
  const int handle = ::fcntl(fd.get(), F_DUPFD_CLOEXEC, 0);
  if (handle < 0) return fail(system_error("clone serve log handle", errno));
  return handle;
}

std::string serve_log_tail(const std::filesystem::path& log, std::size_t lines) {
  if (!checked_private_data_directory(log.parent_path())) return "";
  UniqueFd fd(::open(log.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (fd.get() < 0) return "";
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return "";
  const off_t start = st.st_size > tail_window ? st.st_size - tail_window : 0;
  auto bytes = read_from(fd.get(), start, st.st_size);
  if (!bytes) return "";
  std::string_view text = *bytes;
  // A window that starts inside a line shows only the whole lines after it.
  if (start > 0) {
    const auto feed = text.find('\n');
    text.remove_prefix(feed == std::string_view::npos ? text.size() : feed + 1);
  }
  if (!is_valid_utf8(text)) return "";
  const auto all = split_lines(text);
  const std::size_t first = all.size() > lines ? all.size() - lines : 0;
  std::string tail;
  for (std::size_t i = first; i < all.size(); ++i) {
    if (i > first) tail += '\n';
    tail += all[i];
  }
  return tail;
}

}  // namespace tavo::engine
