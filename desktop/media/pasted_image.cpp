/*
 * Decodes pasted Base64 text and writes it to a new file in the user's media directory. The input
 * is checked and decoded before the disk is touched, then the three directories are checked or
 * made from the outside in, and last a free name is claimed and filled. The caller gets a path
 * only after the bytes are flushed; a failed write removes its file.
 */
#include "media/pasted_image.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "common/home.hpp"
#include "common/strict_base64.hpp"
#include "common/utf8_text.hpp"

namespace tavo::media {
namespace {

constexpr int kNameAttempts = 32;

std::string system_error(int err) { return std::strerror(err); }

// Each directory must be ours and not writable by others; a missing one is
// created owner-only, without its parents.
Status checked_media_directory(const std::filesystem::path& dir, const std::string& label) {
  struct stat st {};
  // lstat looks at the entry itself, so a link to a directory fails the S_ISDIR test below.
  if (::lstat(dir.c_str(), &st) != 0) {
    if (errno != ENOENT) return fail("inspect " + label + ": " + system_error(errno));
    if (::mkdir(dir.c_str(), 0700) != 0) return fail("create " + label + ": " + system_error(errno));
    return {};
  }
  if (!S_ISDIR(st.st_mode)) return fail(label + " must be a real directory, not a link");
  // 022 masks the write bits of group and others: mode 0755 passes, while 0775 leaves 020 and is
  // refused.
  if ((st.st_mode & 022) != 0 || st.st_uid != ::geteuid()) {
    return fail(label + " must be owned by this user and not writable by other users");
  }
  return {};
}

// write may take only part of the bytes, so the view shrinks by what was taken until it is empty.
// A write of zero bytes counts as an I/O error, which keeps the loop from spinning.
Status write_and_flush(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(system_error(errno));
    if (n == 0) return fail(system_error(EIO));
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  if (::fsync(fd) != 0) return fail(system_error(errno));
  return {};
}

}  // namespace

Result<std::string> store_pasted_image(std::string_view data_base64, std::chrono::system_clock::time_point now) {
  // Four characters carry at most three bytes, so 4800000 characters decode to at most 3600000
  // bytes. This one test bounds both, before any decoding work.
  if (data_base64.size() > kMaxPastedImageText) {
    return fail(
        "image exceeds Tavo's 3.6 MB (" + std::to_string(kMaxPastedImageBytes) +
        " byte) attachment limit; it was not sent to the model or to an OCR fallback. Compress or crop it, then "
        "attach it again");
  }
  auto decoded = decode_base64_strict(data_base64);
  if (!decoded) return fail("bad base64: " + decoded.error());
  // An empty file would be taken for an image that was stored.
  if (decoded.value().empty()) return fail("pasted image is empty; nothing was stored");

  auto home = user_home();
  if (!home) return std::move(home).take_error();
  const auto tavo_dir = home.value() / ".tavo";
  const auto desktop_dir = tavo_dir / "desktop";
  const auto media_dir = desktop_dir / "media";
  const std::array<std::pair<std::filesystem::path, std::string>, 3> dirs = {{
      {tavo_dir, "Tavo data directory"},
      {desktop_dir, "Tavo Desktop data directory"},
      {media_dir, "Tavo Desktop media directory"},
  }};
  // Parents come first, because mkdir makes a single level.
  for (const auto& [dir, label] : dirs) {
    if (auto checked = checked_media_directory(dir, label); !checked) return std::move(checked).take_error();
  }

  const auto since_epoch = now.time_since_epoch();
  // A clock set before 1970 gives 0, which keeps a minus sign out of the name.
  const long long ns =
      since_epoch.count() < 0 ? 0 : std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch).count();
  const std::string stem = "paste-" + std::to_string(::getpid()) + "-" + std::to_string(ns) + "-";
  for (int n = 0; n < kNameAttempts; ++n) {
    const auto file = media_dir / (stem + std::to_string(n) + ".png");
    // O_EXCL makes claiming the name and creating the file one step, so an existing file is never
    // overwritten; EEXIST moves on to the next number.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return fail("create pasted image: " + system_error(errno));
    // The error text is built inside the call, before close and unlink can change errno.
    auto written = write_and_flush(fd, decoded.value());
    ::close(fd);
    if (!written) {
      ::unlink(file.c_str());
      return fail("persist pasted image: " + written.error());
    }
    return utf8_lossy(file.native());
  }
  return fail("could not reserve a pasted image path");
}

}  // namespace tavo::media
