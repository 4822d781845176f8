#pragma once
// A fresh staging file beside the file it will replace, named
// "<prefix><pid>-<ns>-<n>" and created exclusively without following a link.
#include <filesystem>
#include <string>
#include <string_view>

#include "common/result.hpp"

namespace tavo::cli {

struct StagedFile {
  std::filesystem::path path;
  int fd = -1;  // write-only; the caller closes it
};

struct StagingMessages {
  std::string create_failed;  // followed by ": " and the system's text
  std::string no_free_name;   // after 32 names that were taken
};

Result<StagedFile> create_staged_file(const std::filesystem::path& dir, std::string_view prefix, mode_t mode,
                                      const StagingMessages& messages);

// Flushes the directory so a rename in it survives a crash; best effort.
void flush_directory(const std::filesystem::path& dir);

}  // namespace tavo::cli
