/*
 * Opens a directory by descriptor, creating it if it is missing, and then judges what was opened
 * rather than what its path names. Ownership and mode are read from the descriptor and tightened
 * through it, so the checks and the change concern the same directory. The descriptor then passes
 * to the returned object.
 */
#include "common/open_directory.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace tavo {
namespace {

std::string labelled(std::string_view step, std::string_view label, int err) {
  return std::string(step) + " " + std::string(label) + ": " + std::strerror(err);
}

}  // namespace

void OpenDirectory::flush() const { ::fsync(fd()); }

int open_directory_nofollow(int at, const std::filesystem::path& name) {
  return ::openat(at, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

Result<OpenDirectory> open_owned_directory(const OpenDirectory* parent, const std::filesystem::path& name,
                                           std::string_view label) {
  const int at = parent ? parent->fd() : AT_FDCWD;
  const auto path = parent ? parent->path() / name : name;
  UniqueFd fd(open_directory_nofollow(at, name));
  bool created = false;
  if (fd.get() < 0 && errno == ENOENT) {
    // EEXIST means another process created it after the first open failed; the second open takes
    // that one.
    if (::mkdirat(at, name.c_str(), 0700) != 0 && errno != EEXIST) return fail(labelled("create", label, errno));
    created = true;
    fd = UniqueFd(open_directory_nofollow(at, name));
  }
  if (fd.get() < 0) {
    if (errno == ELOOP || errno == ENOTDIR) return fail(std::string(label) + " must be a real directory, not a link");
    return fail(labelled("inspect", label, errno));
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return fail(labelled("inspect", label, errno));
  // One that another process made in the moment after ours failed is
  // checked like any other.
  if (st.st_uid != ::geteuid() || (st.st_mode & 022) != 0) {
    return fail(std::string(label) + " must be owned by this user and not writable by other users");
  }
  // The umask may have removed owner bits from the new directory's mode, so a created one is set
  // to 0700 regardless.
  if ((created || (st.st_mode & 077) != 0) && ::fchmod(fd.get(), 0700) != 0) {
    return fail(labelled("secure", label, errno));
  }
  return OpenDirectory(std::move(fd), path);
}

}  // namespace tavo
