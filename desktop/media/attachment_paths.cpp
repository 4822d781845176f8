/*
 * Tells dropped files from directories by their metadata alone, without opening them. The list
 * function passes each path to classify_one in turn and stops at the first error.
 */
#include "media/attachment_paths.hpp"

#include <sys/stat.h>

namespace tavo::media {
namespace {

Result<ClassifiedAttachmentPath> classify_one(const std::string& path) {
  if (path.empty() || path.front() != '/') return fail("dropped material must use an absolute local path");
  // lstat reports a link itself. With stat the target's type would come back and the link refusal
  // below would never be reached.
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return fail("a dropped item is no longer available");
  if (S_ISDIR(st.st_mode)) return ClassifiedAttachmentPath{path, "directory", std::nullopt};
  if (S_ISREG(st.st_mode)) return ClassifiedAttachmentPath{path, "file", static_cast<std::uint64_t>(st.st_size)};
  if (S_ISLNK(st.st_mode)) return fail("symbolic links cannot be added as dropped material");
  return fail("a dropped item is not a regular file or folder");
}

}  // namespace

Result<std::vector<ClassifiedAttachmentPath>> classify_attachment_paths(const std::vector<std::string>& paths) {
  // The count is tested before the file system is touched: 32 paths pass, 33 are refused.
  if (paths.size() > kMaxDroppedPaths)
    return fail("too many dropped items (maximum " + std::to_string(kMaxDroppedPaths) + ")");
  std::vector<ClassifiedAttachmentPath> classified;
  classified.reserve(paths.size());
  for (const auto& path : paths) {
    auto one = classify_one(path);
    if (!one) return std::move(one).take_error();
    classified.push_back(std::move(one).value());
  }
  return classified;
}

}  // namespace tavo::media
