/*
 * Works on managed files in two stages: the path is first inspected without opening it, and only a
 * regular file of acceptable size is then opened and read in blocks. Comparison and hashing share
 * both the inspection and the block reader. The forms without a directory descriptor pass AT_FDCWD
 * to the `_at` forms, so each rule is written once. A missing file is an ordinary answer rather
 * than an error, and callers must test for it separately from failure.
 */
#include "common/managed_files.hpp"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

#include "common/unique_fd.hpp"

namespace tavo {
namespace {

constexpr std::size_t kBlockBytes = 65'536;
constexpr std::string_view kBundledLabel = "bundled Tavo CLI";
constexpr std::string_view kInstalledLabel = "installed command-line Tavo";

std::string labelled(std::string_view step, std::string_view label, int err) {
  std::string text;
  // The rename passes an empty step, which leaves just "label: reason".
  if (!step.empty()) text.append(step).append(" ");
  text.append(label).append(": ").append(std::strerror(err));
  return text;
}

ssize_t read_block(int fd, unsigned char* buffer) { return fill_block(fd, buffer, kBlockBytes); }

}  // namespace

ssize_t fill_block(int fd, unsigned char* buffer, std::size_t size) {
  std::size_t filled = 0;
  while (filled < size) {
    const ssize_t n = ::read(fd, buffer + filled, size - filled);
    // End of file: the count so far is returned, so 0 means nothing was left to read.
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    filled += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(filled);
}

Result<std::optional<struct stat>> bounded_regular_file(const std::filesystem::path& path, std::string_view label) {
  return bounded_regular_file_at(AT_FDCWD, path, label);
}

Result<std::optional<struct stat>> bounded_regular_file_at(int dir_fd, const std::filesystem::path& name,
                                                           std::string_view label) {
  struct stat st {};
  // With AT_SYMLINK_NOFOLLOW the link itself is examined, so it fails the regular-file test below
  // instead of passing as its target.
  if (::fstatat(dir_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    // Success holding an empty optional: callers check the Result first, then the optional inside
    // it.
    if (errno == ENOENT) return std::optional<struct stat>{};
    return fail(labelled("inspect", label, errno));
  }
  if (!S_ISREG(st.st_mode)) return fail(std::string(label) + " must be a regular file, not a link");
  // st_size is signed; testing for zero or less first keeps a negative value out of the unsigned
  // cast.
  if (st.st_size <= 0 || static_cast<std::uint64_t>(st.st_size) > kManagedFileMaxBytes) {
    return fail(std::string(label) + " has an invalid size");
  }
  return std::optional<struct stat>{st};
}

Result<bool> files_are_identical(const std::filesystem::path& bundled, const std::filesystem::path& installed) {
  return files_are_identical_at(bundled, AT_FDCWD, installed);
}

Result<bool> files_are_identical_at(const std::filesystem::path& bundled, int dir_fd,
                                    const std::filesystem::path& name) {
  auto first = bounded_regular_file(bundled, kBundledLabel);
  if (!first) return std::move(first).take_error();
  if (!*first) return false;
  auto second = bounded_regular_file_at(dir_fd, name, kInstalledLabel);
  if (!second) return std::move(second).take_error();
  if (!*second) return false;
  // Different sizes settle the answer before either file is opened.
  if ((*first)->st_size != (*second)->st_size) return false;

  UniqueFd first_fd(::open(bundled.c_str(), O_RDONLY | O_CLOEXEC));
  if (first_fd.get() < 0) return fail(labelled("open", kBundledLabel, errno));
  UniqueFd second_fd(::openat(dir_fd, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (second_fd.get() < 0) return fail(labelled("open", kInstalledLabel, errno));

  std::vector<unsigned char> first_block(kBlockBytes);
  std::vector<unsigned char> second_block(kBlockBytes);
  for (;;) {
    const ssize_t a = read_block(first_fd.get(), first_block.data());
    if (a < 0) return fail(labelled("read", kBundledLabel, errno));
    const ssize_t b = read_block(second_fd.get(), second_block.data());
    if (b < 0) return fail(labelled("read", kInstalledLabel, errno));
    // Each block is full unless its file ended, so unequal counts mean that one file is shorter,
    // even if a size changed after the check above.
    if (a != b) return false;
    if (std::memcmp(first_block.data(), second_block.data(), static_cast<std::size_t>(a)) != 0) return false;
    // Both files ended together with no difference found. Two equal files of 100,000 bytes give
    // counts of 65,536, then 34,464, then 0.
    if (a == 0) return true;
  }
}

Result<std::optional<std::string>> regular_file_sha256(const std::filesystem::path& path, std::string_view label) {
  auto checked = bounded_regular_file(path, label);
  if (!checked) return std::move(checked).take_error();
  if (!*checked) return std::optional<std::string>{};

  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return fail(labelled("open", label, errno));
  // sodium_init returns 1 when it has already run, so only a negative result is a failure. The
  // static runs it once per process, and a failure is remembered for later calls.
  static const bool sodium_ready = sodium_init() >= 0;
  if (!sodium_ready) return fail("hash " + std::string(label) + ": the cryptography library did not start");
  crypto_hash_sha256_state state;
  crypto_hash_sha256_init(&state);
  std::vector<unsigned char> block(kBlockBytes);
  for (;;) {
    const ssize_t n = read_block(fd.get(), block.data());
    if (n < 0) return fail(labelled("read", label, errno));
    if (n == 0) break;
    crypto_hash_sha256_update(&state, block.data(), static_cast<unsigned long long>(n));
  }
  std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
  crypto_hash_sha256_final(&state, digest.data());
  // Two digits for each of the 32 digest bytes, plus the terminating null that sodium_bin2hex
  // writes.
  char hex[crypto_hash_sha256_BYTES * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, digest.data(), digest.size());
  return std::optional<std::string>{std::string(hex)};
}

Status replace_managed_file(const std::filesystem::path& staged, const std::filesystem::path& final_path,
                            std::string_view label) {
  return replace_managed_file_at(AT_FDCWD, staged, final_path, label);
}

Status replace_managed_file_at(int dir_fd, const std::filesystem::path& staged, const std::filesystem::path& final_name,
                               std::string_view label) {
  // Both names are resolved against the same descriptor, and the rename replaces an existing
  // target in one step.
  if (::renameat(dir_fd, staged.c_str(), dir_fd, final_name.c_str()) != 0) return fail(labelled("", label, errno));
  return {};
}

}  // namespace tavo
