#pragma once
// Dropped paths told apart: a file with its size or a directory; links and
// anything else are refused.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/result.hpp"

namespace tavo::media {

inline constexpr std::size_t kMaxDroppedPaths = 32;

struct ClassifiedAttachmentPath {
  std::string path;
  std::string kind;                        // "file" or "directory"
  std::optional<std::uint64_t> byte_size;  // files only
};

// In the order given; the first bad path fails the whole call.
Result<std::vector<ClassifiedAttachmentPath>> classify_attachment_paths(const std::vector<std::string>& paths);

}  // namespace tavo::media
