#pragma once
// Exclusive creation of a file with an exact mode, whatever the umask.
#include <sys/types.h>
#include <filesystem>
#include <string_view>

namespace tavo::fake_engine {

// Creates `path` (which must not exist; a link is not followed), sets `mode`,
// writes `bytes` and flushes them. Returns errno, 0 on success; a partly
// written file is removed.
int create_file_exclusive(const std::filesystem::path& path, std::string_view bytes, mode_t mode);

}  // namespace tavo::fake_engine
