/*
 * Creates private directories, replaces files in them and reads files back within a size limit. A
 * replacement goes through a fixed order: create a staging file, write it, flush it, rename it. A
 * failure after the staging file exists removes it and leaves the target as it was. The
 * descriptor-based write and read helpers also serve callers that manage their own files.
 */
#include "common/private_files.hpp"
#include "common/unique_fd.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace tavo {
namespace {

std::string system_error(std::string_view what, int err) { return std::string(what) + ": " + std::strerror(err); }

Status write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(system_error("write", errno));
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return {};
}

}  // namespace

Status create_private_directories(const std::filesystem::path& dir) {
  std::filesystem::path current;
  for (const auto& part : dir) {
    current /= part;
    // For "/a/b" this tries "/", "/a" and "/a/b" in turn. Directories that already exist report
    // EEXIST and keep their mode.
    if (::mkdir(current.c_str(), 0700) != 0 && errno != EEXIST) {
      return fail(system_error("create directory " + current.string(), errno));
    }
  }
  struct stat st {};
  // EEXIST is also reported for a file or a link, so the final path is inspected; lstat shows a
  // link as itself, and it is refused.
  if (::lstat(dir.c_str(), &st) != 0) return fail(system_error("inspect directory " + dir.string(), errno));
  if (!S_ISDIR(st.st_mode)) return fail("inspect directory " + dir.string() + ": not a directory");
  return {};
}

Status replace_private_file(const std::filesystem::path& dir, std::string_view name, std::string_view bytes) {
  const auto stamp = std::chrono::system_clock::now().time_since_epoch().count();
  // The process id and the time keep writers apart: name "a", process 7 and stamp 9 give
  // ".a-7-9.tmp". If the name is taken all the same, O_EXCL makes the open fail rather than reuse
  // the file.
  const std::string staging =
      "." + std::string(name) + "-" + std::to_string(::getpid()) + "-" + std::to_string(stamp) + ".tmp";
  UniqueFd dir_fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir_fd.get() < 0) return fail(system_error("open directory " + dir.string(), errno));
  UniqueFd fd(::openat(dir_fd.get(), staging.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (fd.get() < 0) return fail(system_error("create " + staging, errno));
  auto cleanup = [&] { ::unlinkat(dir_fd.get(), staging.c_str(), 0); };
  if (auto written = write_all(fd.get(), bytes); !written) {
    cleanup();
    return written;
  }
  // The data must reach storage before the rename, or a crash could leave the target name on
  // incomplete content.
  if (::fsync(fd.get()) != 0) {
    // Saved first, because the unlink in cleanup may overwrite errno.
    int err = errno;
    cleanup();
    return fail(system_error("flush " + staging, err));
  }
  if (::renameat(dir_fd.get(), staging.c_str(), dir_fd.get(), std::string(name).c_str()) != 0) {
    int err = errno;
    cleanup();
    return fail(system_error("replace " + std::string(name), err));
  }
  return {};
}

Status write_fully_and_flush(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(std::strerror(errno));
    // Without this, a write that takes nothing would repeat forever.
    if (n == 0) return fail("failed to write whole buffer");
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  if (::fsync(fd) != 0) return fail(std::strerror(errno));
  return {};
}

Result<std::string> read_bounded_regular_file(const std::filesystem::path& path, std::size_t limit) {
  return read_bounded_regular_file_at(AT_FDCWD, path, limit);
}

Result<std::string> read_bounded_regular_file_at(int dir_fd, const std::filesystem::path& path, std::size_t limit) {
  // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer; the type check below then
  // rejects it.
  UniqueFd fd(::openat(dir_fd, path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) return fail(system_error("open " + path.string(), errno));
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return fail(system_error("inspect " + path.string(), errno));
  if (!S_ISREG(st.st_mode)) return fail(path.string() + " is not a regular file");
  if (static_cast<std::size_t>(st.st_size) > limit) return fail(path.string() + " is too large");
  std::string bytes;
  // The extra byte reveals a file that grew after fstat: with a limit of 10, an eleventh byte
  // makes `used` 11 and the read is refused.
  bytes.resize(limit + 1);
  std::size_t used = 0;
  while (used < bytes.size()) {
    ssize_t n = ::read(fd.get(), bytes.data() + used, bytes.size() - used);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(system_error("read " + path.string(), errno));
    }
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
  }
  if (used > limit) return fail(path.string() + " is too large");
  bytes.resize(used);
  return bytes;
}

}  // namespace tavo
