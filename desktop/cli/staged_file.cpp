#include "cli/staged_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace tavo::cli {

Result<StagedFile> create_staged_file(const std::filesystem::path& dir, std::string_view prefix, mode_t mode,
                                      const StagingMessages& messages) {
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  const long long ns =
      std::max<long long>(0, std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch).count());
  for (int n = 0; n < 32; ++n) {
    const auto path =
        dir / (std::string(prefix) + std::to_string(::getpid()) + "-" + std::to_string(ns) + "-" + std::to_string(n));
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0) return StagedFile{path, fd};
    if (errno != EEXIST) return fail(messages.create_failed + ": " + std::strerror(errno));
  }
  return fail(messages.no_free_name);
}

void flush_directory(const std::filesystem::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace tavo::cli
