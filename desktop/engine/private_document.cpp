/*
 * Reads a small file only while its path keeps naming the same private file, and checks or creates
 * the owner-only directories around such files. A read inspects the path, opens it, inspects the
 * open handle, reads, and inspects the path once more, comparing each later look with the first.
 * The error texts speak of serve discovery whichever document is read.
 */
#include "engine/private_document.hpp"
#include "common/unique_fd.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/path_components.hpp"
#include "common/utf8_text.hpp"

namespace tavo::engine {
namespace {

std::string with_system_error(const char* what, int err) { return std::string(what) + ": " + std::strerror(err); }

// The mask 077 covers the group and other bits: 0600 and 0700 pass, while 0640 leaves 040 and
// fails.
bool owner_only(const struct stat& st) { return (st.st_mode & 077) == 0; }

// An inode number is unique only within its device, so both are compared.
bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_uid == b.st_uid;
}

// Reads at most `limit` bytes; one more than the document bound tells an
// oversized file from a full one.
Result<std::string> read_up_to(int fd, std::size_t limit) {
  std::string bytes(limit, '\0');
  std::size_t used = 0;
  while (used < limit) {
    const ssize_t n = ::read(fd, bytes.data() + used, limit - used);
    if (n < 0) {
      // A signal arrived before any byte was read; the same read is tried again.
      if (errno == EINTR) continue;
      return fail(with_system_error("read serve discovery", errno));
    }
    if (n == 0) break;
    // A read may return less than asked for, so the loop goes on until the limit or the end of the
    // file.
    used += static_cast<std::size_t>(n);
  }
  bytes.resize(used);
  return bytes;
}

}  // namespace

Result<std::string> read_private_native_document_at(const std::filesystem::path& path) {
  const auto parent_parts = parent_components(path);
  if (!parent_parts) return fail("serve discovery has no parent directory");
  std::filesystem::path parent = join_components(*parent_parts);

  struct stat dir_st {};
  // lstat does not follow a link in the last component, so a linked directory fails the next test.
  if (::lstat(parent.c_str(), &dir_st) != 0) return fail(with_system_error("inspect Tavo data directory", errno));
  if (!S_ISDIR(dir_st.st_mode)) return fail("Tavo data directory must be a real private directory");

  struct stat file_st {};
  if (::lstat(path.c_str(), &file_st) != 0) return fail(with_system_error("inspect serve discovery", errno));
  if (!S_ISREG(file_st.st_mode)) return fail("serve discovery must be a regular file");
  // A file of exactly 65536 bytes passes; 65537 is too large.
  if (static_cast<std::size_t>(file_st.st_size) > private_document_limit) return fail("serve discovery is too large");
  if (dir_st.st_uid != ::geteuid() || !owner_only(dir_st)) {
    return fail("Tavo data directory must be owned by this user with mode 0700");
  }
  // A second link would make the same file reachable under another name, perhaps outside the
  // private directory. The directory's owner was just shown to be this user, so matching it is
  // enough.
  if (file_st.st_nlink != 1 || !owner_only(file_st) || file_st.st_uid != dir_st.st_uid) {
    return fail("serve discovery must be an owner-only, single-link file");
  }

  // Non-blocking, so a pipe swapped in after the checks cannot hang the open.
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK));
  if (fd.get() < 0) return fail(with_system_error("open serve discovery", errno));
  struct stat open_st {};
  if (::fstat(fd.get(), &open_st) != 0) return fail(with_system_error("inspect opened serve discovery", errno));
  // The path may have come to name something else between lstat and open, so the handle itself is
  // examined before any byte is read.
  if (!S_ISREG(open_st.st_mode) || static_cast<std::size_t>(open_st.st_size) > private_document_limit) {
    return fail("opened serve discovery is not a bounded regular file");
  }
  if (open_st.st_nlink != 1 || !same_file(open_st, file_st)) return fail("serve discovery changed while opening");

  auto text = read_up_to(fd.get(), private_document_limit + 1);
  if (!text) return text;
  // Runs before the size test, so an oversized file whose cut splits a character is reported as
  // invalid UTF-8.
  if (!is_valid_utf8(*text)) return fail("read serve discovery: stream did not contain valid UTF-8");
  // The file can grow after fstat, so the bytes actually read are measured too.
  if (text->size() > private_document_limit) return fail("serve discovery is too large");

  struct stat again {};
  if (::lstat(path.c_str(), &again) != 0) return fail(with_system_error("recheck serve discovery", errno));
  // If the path was replaced during the read, the text is dropped rather than returned as current.
  if (!S_ISREG(again.st_mode) || again.st_nlink != 1 || !same_file(again, file_st)) {
    return fail("serve discovery changed while reading");
  }
  return text;
}

Status checked_workspace_dev_directory(const std::filesystem::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return fail("Workspace Dev directory unavailable");
  if (!S_ISDIR(st.st_mode)) return fail("Workspace Dev requires canonical non-symlink directories");
  auto canonical = canonical_path(path);
  if (!canonical) return fail("Workspace Dev directory cannot be resolved");
  // lstat saw only the last component. Comparing with the resolved path also refuses a link higher
  // up, or a "..".
  if (!same_components(*canonical, path)) return fail("Workspace Dev requires canonical non-symlink directories");
  if (st.st_uid != ::geteuid() || !owner_only(st)) {
    return fail("Workspace Dev directories must be owned by this user with mode 0700");
  }
  return {};
}

Status create_private_workspace_directory(const std::filesystem::path& path) {
  struct stat st {};
  // An existing directory is only checked: one with mode 0755 is refused, not tightened.
  if (::lstat(path.c_str(), &st) == 0) return checked_workspace_dev_directory(path);
  if (errno != ENOENT) return fail("Cannot inspect Workspace directory");
  // Makes one level only, so a missing parent is an error. So is a directory that appeared since
  // the lstat.
  if (::mkdir(path.c_str(), 0700) != 0) return fail("Cannot create private Workspace directory");
  return checked_workspace_dev_directory(path);
}

}  // namespace tavo::engine
