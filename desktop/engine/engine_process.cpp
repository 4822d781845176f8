#include "engine/engine_process.hpp"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>
#include <string_view>

namespace tavo {
namespace {

bool executable_is_named_tavo(uint32_t pid) {
  const std::string link = "/proc/" + std::to_string(pid) + "/exe";
  std::string target(PATH_MAX, '\0');
  const ssize_t n = ::readlink(link.c_str(), target.data(), target.size());
  if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) return false;
  std::string_view name(target.data(), static_cast<std::size_t>(n));
  constexpr std::string_view deleted = " (deleted)";
  if (name.size() > deleted.size() && name.substr(name.size() - deleted.size()) == deleted) {
    name.remove_suffix(deleted.size());
  }
  if (const auto slash = name.rfind('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
  return name == "tavo";
}

}  // namespace

bool process_is_alive(uint32_t pid) {
  if (pid == 0 || pid > static_cast<uint32_t>(INT_MAX)) return false;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

bool recorded_engine_is_running(uint32_t pid) { return process_is_alive(pid) && executable_is_named_tavo(pid); }

}  // namespace tavo
