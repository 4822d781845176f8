#pragma once
// A fresh staging file beside the file it will replace, named
// "<prefix><pid>-<ns>-<n>" and created exclusively, relative to the open
// directory, without following a link.
#include <sys/types.h>

#include <string>
#include <string_view>

#include "common/open_directory.hpp"
#include "common/result.hpp"

namespace tavo::cli {

struct StagedFile {
  std::string name;  // within the directory
  int fd = -1;       // write-only; the caller closes it
};

struct StagingMessages {
  std::string create_failed;  // followed by ": " and the system's text
  std::string no_free_name;   // after 32 names that were taken
};

Result<StagedFile> create_staged_file(const OpenDirectory& dir, std::string_view prefix, mode_t mode,
                                      const StagingMessages& messages);

}  // namespace tavo::cli
