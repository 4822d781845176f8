#pragma once
// A directory worked in through a descriptor. It is opened once without
// following a link at its last component and checked; every later step in
// it (mode change, staging file, rename, removal) goes relative to the
// descriptor, so swapping its path for a link mid-way changes nothing
// outside it.
#include <sys/types.h>

#include <filesystem>
#include <string_view>

#include "common/result.hpp"
#include "common/unique_fd.hpp"

namespace tavo {

class OpenDirectory {
 public:
  OpenDirectory(UniqueFd fd, std::filesystem::path path) : fd_(std::move(fd)), path_(std::move(path)) {}

  int fd() const { return fd_.get(); }
  // The path it was opened by: for messages and for what lies beside it,
  // never for work inside it.
  const std::filesystem::path& path() const { return path_; }
  // So a rename in it survives a crash; best effort.
  void flush() const;

 private:
  UniqueFd fd_;
  std::filesystem::path path_;
};

// Opens `name`, relative to `at` (AT_FDCWD for a path of its own), as a
// directory without following a link at its last component. -1 with errno
// on failure: ELOOP or ENOTDIR when a link or something else lies there.
int open_directory_nofollow(int at, const std::filesystem::path& name);

// The rule for directories of this user's own data (~/.tavo, ~/.tavo/bin):
// created owner-only when missing (one level); otherwise a real directory
// of this user that others cannot write, whose wider mode (0755, as tools
// that create it often leave it) is tightened to 0700 through the
// descriptor. `name` is relative to `parent` when one is given. Messages
// name the directory by `label`.
Result<OpenDirectory> open_owned_directory(const OpenDirectory* parent, const std::filesystem::path& name,
                                           std::string_view label);

}  // namespace tavo
