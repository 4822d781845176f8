#pragma once
// Private files: exclusive creation with an exact mode, whatever the umask,
// and replacement that a reader never sees half done.
#include <sys/types.h>
#include <filesystem>
#include <string_view>

namespace tavo::fake_engine {

// Creates `path` (which must not exist; a link is not followed), sets `mode`,
// writes `bytes` and flushes them. Returns errno, 0 on success; a partly
// written file is removed.
int create_file_exclusive(const std::filesystem::path& path, std::string_view bytes, mode_t mode);

// Writes `bytes` to a staging file beside `path` and renames it over `path`
// (a link there is replaced, not followed). Throws std::runtime_error.
void replace_file(const std::filesystem::path& path, std::string_view bytes, mode_t mode);

}  // namespace tavo::fake_engine
