/*
 * Finds the running executable through its /proc link and names the file `tavo` in the same
 * directory, working on the path alone without testing that such a file exists.
 */
#include "engine/sidecar_path.hpp"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

#include "common/path_components.hpp"

namespace tavo::engine {

Result<std::filesystem::path> desktop_executable_path() {
  std::string target(PATH_MAX, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", target.data(), target.size());
  if (n < 0) return fail(std::strerror(errno));
  // readlink cuts a long target without an error, so a result that fills the whole buffer may be
  // incomplete and is refused.
  if (n == 0 || static_cast<std::size_t>(n) >= target.size()) return fail("executable path unavailable");
  target.resize(static_cast<std::size_t>(n));
  return std::filesystem::path(target);
}

std::optional<std::filesystem::path> bundled_sidecar_path(const std::filesystem::path& executable) {
  const auto parent = parent_components(executable);
  if (!parent) return std::nullopt;
  // A bare file name has an empty parent: the sidecar is named alone.
  if (parent->empty()) return std::filesystem::path("tavo");
  return join_components(*parent) / "tavo";
}

}  // namespace tavo::engine
