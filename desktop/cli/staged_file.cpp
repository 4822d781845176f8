/*
 * Finds a free staging name by trying numbered names under one process id and time stamp.
 */
#include "cli/staged_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace tavo::cli {

Result<StagedFile> create_staged_file(const OpenDirectory& dir, std::string_view prefix, mode_t mode,
                                      const StagingMessages& messages) {
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  // A clock set before 1970 counts as 0, which keeps a minus sign out of the name.
  const long long ns =
      std::max<long long>(0, std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch).count());
  for (int n = 0; n < 32; ++n) {
    std::string name =
        std::string(prefix) + std::to_string(::getpid()) + "-" + std::to_string(ns) + "-" + std::to_string(n);
    const int fd = ::openat(dir.fd(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0) return StagedFile{std::move(name), fd};
    // Only a taken name moves on to the next number; any other error ends the search at once.
    if (errno != EEXIST) return fail(messages.create_failed + ": " + std::strerror(errno));
  }
  return fail(messages.no_free_name);
}

}  // namespace tavo::cli
