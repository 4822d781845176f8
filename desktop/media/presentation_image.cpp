/*
 * Reads a chosen image file and returns it as a data URL. The path is inspected first, then opened
 * and compared with what was inspected, and the bytes are read under a limit. Format, media type
 * and dimensions are then judged from those bytes, not from the file name. The first check that
 * fails ends the call with its own message.
 */
#include "media/presentation_image.hpp"
#include "common/unique_fd.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "common/strict_base64.hpp"
#include "media/image_header.hpp"

namespace tavo::media {
namespace {

// Reads to the end, but never more than `limit` bytes; false on a read error.
bool read_at_most(int fd, std::string& bytes, std::size_t limit) {
  char block[65536];
  while (bytes.size() < limit) {
    // The smaller of block and remaining room is asked for, so the total cannot pass `limit`.
    const ssize_t n = ::read(fd, block, std::min(sizeof block, limit - bytes.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    bytes.append(block, static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

Result<std::string> read_presentation_image(const std::filesystem::path& path) {
  if (!path.is_absolute()) return fail("presentation image must use an absolute local path");
  struct stat seen {};
  if (::lstat(path.c_str(), &seen) != 0) return fail("the selected presentation image is no longer available");
  if (!S_ISREG(seen.st_mode)) return fail("presentation image must be a regular file, not a link");
  const auto size = static_cast<std::uint64_t>(seen.st_size);
  // The size is unsigned by now, so a negative one would show up as huge and be refused too.
  if (size == 0 || size > kMaxPresentationImageBytes) {
    return fail("presentation image must be non-empty and no larger than 3 MB");
  }

  std::string bytes;
  {
    // Non-blocking, so a pipe swapped in after the check cannot stall the open.
    UniqueFd file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0) return fail("the selected presentation image could not be opened safely");
    struct stat opened {};
    if (::fstat(file.get(), &opened) != 0) return fail("the selected presentation image could not be inspected safely");
    // Device and inode together identify a file, so another file put at the same path after the
    // first look is noticed even if its size is equal.
    if (!S_ISREG(opened.st_mode) || opened.st_size != seen.st_size || opened.st_dev != seen.st_dev ||
        opened.st_ino != seen.st_ino) {
      return fail("the selected presentation image changed while it was being opened");
    }
    bytes.reserve(size);
    // One byte beyond the maximum is allowed, so a file that grew meanwhile is seen as too large
    // below and not silently cut.
    if (!read_at_most(file.get(), bytes, kMaxPresentationImageBytes + 1)) {
      return fail("the selected presentation image could not be read safely");
    }
  }
  if (bytes.size() > kMaxPresentationImageBytes) return fail("presentation image must be no larger than 3 MB");

  const auto format = sniff_image_format(bytes);
  if (!format) return fail("presentation image format is not recognized");
  // A format can be recognized and still not be accepted, hence two steps with separate messages.
  const auto media_type = accepted_image_type(*format);
  if (!media_type) return fail("presentation images support PNG, JPEG, WebP, or GIF");
  const auto dimensions = read_image_size(*format, bytes);
  if (!dimensions) return fail("presentation image is invalid or exceeds safe dimensions");
  // Widened to 64 bits before multiplying, so the product is not cut to a narrower type. 8000 by
  // 4000 is exactly 32000000 and passes; 8000 by 4001 does not.
  const std::uint64_t pixels = static_cast<std::uint64_t>(dimensions->width) * dimensions->height;
  if (dimensions->width == 0 || dimensions->height == 0 || pixels > kMaxPresentationImagePixels) {
    return fail("presentation image is empty or exceeds safe dimensions");
  }
  // Base64 adds a third, so a 3000000 byte image becomes 4000000 characters after the prefix.
  return "data:" + std::string(*media_type) + ";base64," + encode_base64(bytes);
}

}  // namespace tavo::media
