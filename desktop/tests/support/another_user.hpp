#pragma once
// Files owned by another user: only root can make them, so the cases that
// need one are skipped, with this reason, in an unprivileged run.
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace tavo::test {

inline constexpr const char* kNeedsRoot = "needs root to give a file to another user";

inline bool can_give_to_another_user() { return ::geteuid() == 0; }

struct NeedsRoot : std::runtime_error {
  NeedsRoot() : std::runtime_error(kNeedsRoot) {}
};

// Gives `path` to the "nobody" account; throws NeedsRoot when not root.
inline void give_to_another_user(const std::filesystem::path& path) {
  constexpr uid_t nobody = 65534;
  if (!can_give_to_another_user()) throw NeedsRoot();
  if (::chown(path.c_str(), nobody, nobody) != 0) throw std::runtime_error("chown " + path.string());
}

}  // namespace tavo::test
