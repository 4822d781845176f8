/*
 * Finds the program's directory from the target of /proc/self/exe, so the result does not depend
 * on the working directory or argv[0].
 */
#include "base/executable_dir.hpp"

#include <stdexcept>

namespace tavo::fake_engine {

std::filesystem::path executable_dir() {
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) throw std::runtime_error("cannot resolve /proc/self/exe: " + error.message());
  return self.parent_path();
}

}  // namespace tavo::fake_engine
