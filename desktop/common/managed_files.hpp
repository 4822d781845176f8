#pragma once
// Checks, comparison, digest and rename of files the desktop manages (the
// installed command-line tool, the pending crash report). Each message names
// its file by a short label, so a message says which file it is about.
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.hpp"

namespace tavo {

// A managed file holds 1 byte to 512 MiB; an empty file is refused.
inline constexpr std::uint64_t kManagedFileMaxBytes = 536'870'912;

// The lstat record of a regular file within the bounds; absent when nothing
// is at the path. A link, even to a regular file, is refused. The `_at` form
// takes `name` relative to the directory descriptor `dir_fd`.
Result<std::optional<struct stat>> bounded_regular_file(const std::filesystem::path& path, std::string_view label);
Result<std::optional<struct stat>> bounded_regular_file_at(int dir_fd, const std::filesystem::path& name,
                                                           std::string_view label);

// Whether the bundled tool and the installed one (or its staged copy) hold
// the same bytes; a missing file is simply not identical. The `_at` form
// takes the installed file's `name` relative to `dir_fd`.
Result<bool> files_are_identical(const std::filesystem::path& bundled, const std::filesystem::path& installed);
Result<bool> files_are_identical_at(const std::filesystem::path& bundled, int dir_fd,
                                    const std::filesystem::path& name);

// SHA-256 of the file as 64 lower-case hexadecimal digits; absent when
// nothing is at the path.
Result<std::optional<std::string>> regular_file_sha256(const std::filesystem::path& path, std::string_view label);

// Reads until `size` bytes are in or the file ends, retrying a short or
// interrupted read, so two equal files always compare block for block.
// -1 with errno on a failed read.
ssize_t fill_block(int fd, unsigned char* buffer, std::size_t size);

// Renames the staged file over the final one (same directory, one step). On
// failure the staged file stays for the caller to remove. The `_at` form
// renames within the directory descriptor `dir_fd`.
Status replace_managed_file(const std::filesystem::path& staged, const std::filesystem::path& final_path,
                            std::string_view label);
Status replace_managed_file_at(int dir_fd, const std::filesystem::path& staged, const std::filesystem::path& final_name,
                               std::string_view label);

}  // namespace tavo
