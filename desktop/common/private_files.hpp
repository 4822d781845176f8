#pragma once
// Owner-only directories and files, written through a staging file and a
// rename so a reader never sees half a file.
#include <filesystem>
#include <string>
#include <string_view>

#include "common/result.hpp"

namespace tavo {

// Creates the directory and its missing parents with mode 0700.
Status create_private_directories(const std::filesystem::path& dir);

// Writes `bytes` as `dir/name` with mode 0600: a staging file in the same
// directory is created exclusively without following links, written,
// flushed and renamed over the target; it is removed on failure.
Status replace_private_file(const std::filesystem::path& dir, std::string_view name, std::string_view bytes);

// Writes all of `bytes` (a short write goes on, an interrupted one is
// repeated, one that takes nothing fails) and flushes the file to storage.
// The message is the system's text alone, for the caller to name the step.
Status write_fully_and_flush(int fd, std::string_view bytes);

// Reads a regular file of at most `limit` bytes without following a link.
// The `_at` form takes `name` relative to the directory descriptor `dir_fd`.
Result<std::string> read_bounded_regular_file(const std::filesystem::path& path, std::size_t limit);
Result<std::string> read_bounded_regular_file_at(int dir_fd, const std::filesystem::path& name, std::size_t limit);

}  // namespace tavo
