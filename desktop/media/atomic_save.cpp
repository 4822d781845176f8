/*
 * Saves bytes at a chosen path by filling a staging file in the target directory and renaming it
 * over the final name. atomic_save checks the path as given, checks it again under the canonical
 * parent, then opens that parent and confirms that the descriptor is the directory it examined.
 * From there save_in_directory works relative to that descriptor, so later changes to the path
 * leading there do not redirect the write. Device and inode pairs tie what was checked to what is
 * used.
 */
#include "media/atomic_save.hpp"
#include "common/unique_fd.hpp"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <memory>
#include <optional>

#include "media/path_text.hpp"

namespace tavo::media {
namespace {

constexpr std::array<std::string_view, 6> kRefusedComponents = {".tavo",   ".codex", ".claude",
                                                                ".gemini", ".ssh",   "Keychains"};

// Compares a whole component, so a name that merely contains a refused one still passes.
bool refused_component(std::string_view piece) {
  for (auto refused : kRefusedComponents) {
    if (equal_ignoring_ascii_case(piece, refused)) return true;
  }
  return false;
}

// realpath allocates the text itself when given a null buffer, hence the free. It fails when the
// path does not exist, which is why atomic_save resolves the parent and not a destination that may
// be new.
std::optional<std::string> canonical_text(const std::string& path) {
  std::unique_ptr<char, decltype(&::free)> resolved(::realpath(path.c_str(), nullptr), &::free);
  if (!resolved) return std::nullopt;
  return std::string(resolved.get());
}

// readlink cuts a long target without an error and adds no terminator. A completely filled buffer
// is therefore taken as possibly cut, doubled and read again.
std::optional<std::string> link_text(const std::string& link) {
  std::string buffer(PATH_MAX, '\0');
  for (;;) {
    const ssize_t n = ::readlink(link.c_str(), buffer.data(), buffer.size());
    if (n < 0) return std::nullopt;
    if (static_cast<std::size_t>(n) < buffer.size()) return buffer.substr(0, static_cast<std::size_t>(n));
    buffer.resize(buffer.size() * 2);
  }
}

// An inode number is unique only within its device, so both must agree.
bool same_identity(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// One write may take only part of the bytes, so the view shrinks by what was accepted. A signal
// restarts the call, and a result of 0 counts as failure so the loop cannot spin. Empty input
// succeeds without a write.
Status write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail("Cannot save file");
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

}  // namespace

bool safe_destination(const std::filesystem::path& path, const std::vector<std::string>& extensions) {
  const std::string& text = path.native();
  if (text.empty() || text.front() != '/') return false;
  for (auto piece : path_pieces(text)) {
    if (refused_component(piece)) return false;
  }
  const auto name = final_name(text);
  const auto extension = name ? name_extension(*name) : std::nullopt;
  if (!extension) return false;
  bool listed = false;
  for (const auto& allowed : extensions) listed = listed || equal_ignoring_ascii_case(*extension, allowed);
  if (!listed) return false;

  struct stat st {};
  // Only a missing entry counts as free; an error such as denied access refuses the path. lstat
  // does not follow a link at the final name, so a link fails the regular file test below.
  if (::lstat(text.c_str(), &st) != 0) return errno == ENOENT;
  return S_ISREG(st.st_mode);
}

Status atomic_save(const std::filesystem::path& destination, std::string_view bytes,
                   const std::vector<std::string>& extensions, const SaveHooks& hooks) {
  const auto refused = [] { return fail("Cannot save at this location"); };
  if (!safe_destination(destination, extensions)) return refused();
  const auto parent = parent_text(destination.native());
  if (!parent) return refused();
  const auto canonical_parent = canonical_text(*parent);
  if (!canonical_parent) return refused();
  const auto name = final_name(destination.native());
  if (!name) return refused();
  // Catches a parent that links into a refused directory, and a name that
  // has become a link or something other than a regular file.
  if (!safe_destination(std::filesystem::path(*canonical_parent) / *name, extensions)) return refused();

  // The identity is taken before the open so that the descriptor can be compared with it
  // afterwards.
  struct stat seen {};
  if (::lstat(canonical_parent->c_str(), &seen) != 0) return refused();
  if (hooks.before_directory_open) hooks.before_directory_open();
  // O_NOFOLLOW covers only the last component. A swap higher up is left to the identity and path
  // comparisons that follow.
  UniqueFd directory(::open(canonical_parent->c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (directory.get() < 0) return refused();
  struct stat opened {};
  if (::fstat(directory.get(), &opened) != 0) return refused();
  if (!S_ISDIR(opened.st_mode) || !same_identity(opened, seen)) return fail("Save location changed");
  // The kernel's link for the descriptor gives the directory's present path. A directory that was
  // moved keeps its inode and passes the identity test, but its path no longer matches.
  const auto pinned = link_text("/proc/self/fd/" + std::to_string(directory.get()));
  if (!pinned) return fail("Cannot verify save location");
  if (!same_path_pieces(*pinned, *canonical_parent)) return fail("Save location changed");
  return save_in_directory(directory.get(), *name, bytes, hooks);
}

Status save_in_directory(int directory, std::string_view name, std::string_view bytes, const SaveHooks& hooks) {
  const auto now = hooks.now ? hooks.now() : std::chrono::system_clock::now();
  const auto since_epoch = now.time_since_epoch();
  if (since_epoch.count() < 0) return fail("Cannot save file");
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch).count();
  const std::string staging = ".tavo-download-" + std::to_string(::getpid()) + "-" + std::to_string(ns) + ".part";
  // c_str() ends at the first NUL, so a name containing one would be saved under a shorter name.
  if (name.find('\0') != std::string_view::npos) return fail("Cannot save file");
  const std::string final_name_text(name);

  // O_EXCL makes an existing staging name an error, so no other file is truncated or shared.
  UniqueFd file(::openat(directory, staging.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (file.get() < 0) return fail("Cannot save file");
  struct stat written {};
  // Unconfirmed, the file may not be ours to remove: it stays.
  if (::fstat(file.get(), &written) != 0) return fail("Cannot verify save file");

  // Removes the staging file only while its name still names what we wrote.
  const auto failed = [&](const char* message) -> Status {
    struct stat now_there {};
    if (::fstatat(directory, staging.c_str(), &now_there, AT_SYMLINK_NOFOLLOW) == 0 &&
        same_identity(now_there, written)) {
      ::unlinkat(directory, staging.c_str(), 0);
    }
    return fail(message);
  };

  if (!write_all(file.get(), bytes)) return failed("Cannot save file");
  // The contents are flushed before the final name can point to them.
  if (::fsync(file.get()) != 0) return failed("Cannot save file");
  if (hooks.before_rename) hooks.before_rename();
  struct stat staged {};
  // The rename goes by name, not by descriptor, so the name must still lead to the file just
  // written. If it does not, the failure path leaves the other file alone.
  if (::fstatat(directory, staging.c_str(), &staged, AT_SYMLINK_NOFOLLOW) != 0 || !same_identity(staged, written)) {
    return failed("Save location changed");
  }
  // Both names are in one directory, so the rename replaces an old file in a single step and a
  // reader sees either the old contents or the new.
  if (::renameat(directory, staging.c_str(), directory, final_name_text.c_str()) != 0)
    return failed("Cannot save file");
  return {};
}

bool file_path_still_regular(const std::filesystem::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return false;
  // A link count of 2 means that the same file has another name elsewhere, which the path
  // comparison below could not reveal.
  if (st.st_nlink != 1 || !S_ISREG(st.st_mode)) return false;
  const auto canonical = canonical_text(path.native());
  return canonical && same_path_pieces(*canonical, path.native());
}

}  // namespace tavo::media
