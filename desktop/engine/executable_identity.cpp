/*
 * Finds the executable of a process through the kernel's link and compares executables by path.
 * The text comparison comes first, and canonical paths are looked up only when the texts differ.
 */
#include "engine/executable_identity.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "common/path_components.hpp"
#include "common/utf8_text.hpp"

namespace tavo::engine {

std::string normalized_process_path(const std::filesystem::path& path) {
  std::string text = utf8_lossy(path.native());
  constexpr std::string_view deleted = " (deleted)";
  if (text.ends_with(deleted)) text.resize(text.size() - deleted.size());
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

bool same_executable_path(const std::filesystem::path& a, const std::filesystem::path& b) {
  // This test can match a replaced executable, whose path with the kernel's suffix usually names
  // no file and so could not be canonicalised.
  if (normalized_process_path(a) == normalized_process_path(b)) return true;
  const auto canonical_a = canonical_path(a);
  if (!canonical_a) return false;
  const auto canonical_b = canonical_path(b);
  if (!canonical_b) return false;
  return normalized_process_path(*canonical_a) == normalized_process_path(*canonical_b);
}

Result<std::filesystem::path> process_executable(uint32_t pid) {
  const std::string link = "/proc/" + std::to_string(pid) + "/exe";
  // A target may be as long as the file system allows; grow until it fits.
  std::string target(256, '\0');
  for (;;) {
    const ssize_t n = ::readlink(link.c_str(), target.data(), target.size());
    if (n < 0) return fail(std::strerror(errno));
    // readlink cuts a long target without an error, so a full buffer may hold only part of it: 256
    // bytes read into 256 means another try with 512.
    if (static_cast<std::size_t>(n) < target.size()) {
      target.resize(static_cast<std::size_t>(n));
      return std::filesystem::path(target);
    }
    if (target.size() >= (std::size_t{1} << 20)) return fail(std::strerror(ENAMETOOLONG));
    target.resize(target.size() * 2);
  }
}

}  // namespace tavo::engine
