/*
 * Creates files exclusively and replaces existing ones by renaming a finished staging file over
 * them. create_file_exclusive returns an errno value, which replace_file turns into an exception.
 */
#include "base/private_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

namespace tavo::fake_engine {

int create_file_exclusive(const std::filesystem::path& path, std::string_view bytes, mode_t mode) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  // The umask can clear bits from the mode given to open, so the exact mode is set here.
  int error = fchmod(fd, mode) == 0 ? 0 : errno;
  std::size_t done = 0;
  while (error == 0 && done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of zero bytes sets no errno, so EIO stands in and the loop ends.
      error = n < 0 ? errno : EIO;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  if (error == 0 && fsync(fd) != 0) error = errno;
  close(fd);
  // An existing file is never removed here, because a failed open has already returned.
  if (error != 0) unlink(path.c_str());
  return error;
}

void replace_file(const std::filesystem::path& path, std::string_view bytes, mode_t mode) {
  auto staging = path;
  // For process 42, "a.json" is staged as "a.json.42.staging". A leftover file of that name makes
  // the creation fail.
  staging += "." + std::to_string(getpid()) + ".staging";
  const int error = create_file_exclusive(staging, bytes, mode);
  if (error != 0) throw std::runtime_error("cannot write " + staging.string() + ": " + std::strerror(error));
  if (rename(staging.c_str(), path.c_str()) != 0) {
    // Saved first because unlink may overwrite errno.
    const int rename_error = errno;
    unlink(staging.c_str());
    throw std::runtime_error("cannot rename onto " + path.string() + ": " + std::strerror(rename_error));
  }
}

}  // namespace tavo::fake_engine
