/*
 * Finds listeners by joining two views of /proc: the net tables give the inodes of listening
 * sockets, and each process's fd links show which sockets it holds. A match is paired with the
 * process's start time to form an identity. Processes come and go during the scan, so an entry
 * that cannot be read is skipped, not reported as an error.
 */
#include "panels/port_listeners.hpp"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace tavo::panels {
namespace {

constexpr std::string_view listen_state = "0A";

// Socket inodes in the LISTEN state on `port` from one /proc/net table.
void add_listening_inodes(const char* table, uint16_t port, std::set<std::string>& inodes) {
  std::ifstream in(table);
  std::string line;
  std::getline(in, line);  // the header
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
    // Only the first ten columns are read, up to the inode; a shorter line is skipped.
    if (!(fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode)) {
      continue;
    }
    const auto colon = local.rfind(':');
    if (colon == std::string::npos || state != listen_state || inode == "0") continue;
    unsigned local_port = 0;
    // The port is the hexadecimal text after the last colon: "0100007F:1F90" gives 1F90, which is
    // 8080.
    const std::string_view hex(local.data() + colon + 1, local.size() - colon - 1);
    const auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), local_port, 16);
    if (error == std::errc() && end == hex.data() + hex.size() && local_port == port) inodes.insert(inode);
  }
}

bool holds_any_socket(pid_t pid, const std::set<std::string>& inodes) {
  const std::string dir = "/proc/" + std::to_string(pid) + "/fd";
  DIR* fds = ::opendir(dir.c_str());
  // Fails for a process that has ended or whose descriptors this user may not read; it then counts
  // as holding none.
  if (fds == nullptr) return false;
  bool found = false;
  while (dirent* entry = ::readdir(fds)) {
    char target[128];
    const std::string link = dir + "/" + entry->d_name;
    const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
    if (n <= 0) continue;
    // readlink adds no terminating NUL, so the length comes from n.
    const std::string_view text(target, static_cast<std::size_t>(n));
    // For "socket:[12345]", 14 characters long, substr(8, 5) yields "12345". More than 9
    // characters means at least one stands between the brackets.
    if (text.size() > 9 && text.substr(0, 8) == "socket:[" && text.back() == ']' &&
        inodes.count(std::string(text.substr(8, text.size() - 9)))) {
      found = true;
      break;
    }
  }
  ::closedir(fds);
  return found;
}

}  // namespace

std::optional<uint64_t> process_start_time(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  std::getline(in, stat);
  // The command name may hold blanks and parentheses; fields follow the last ")".
  const auto close = stat.rfind(')');
  // A missing process leaves the line empty, which ends here as well.
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(stat.substr(close + 1));
  std::string field;
  // The pid and name are fields 1 and 2, so the first one after the ")" is 3; the start time is
  // 22.
  for (int index = 3; fields >> field; ++index) {
    if (index == 22) {
      uint64_t ticks = 0;
      const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), ticks);
      if (error != std::errc() || end != field.data() + field.size()) return std::nullopt;
      return ticks;
    }
  }
  return std::nullopt;
}

std::vector<ProcessIdentity> processes_listening_on(uint16_t port) {
  std::set<std::string> inodes;
  add_listening_inodes("/proc/net/tcp", port, inodes);
  // A server bound to an IPv6 address is listed only in this table, even when it also takes IPv4
  // connections.
  add_listening_inodes("/proc/net/tcp6", port, inodes);
  std::vector<ProcessIdentity> listeners;
  if (inodes.empty()) return listeners;
  DIR* proc = ::opendir("/proc");
  if (proc == nullptr) return listeners;
  while (dirent* entry = ::readdir(proc)) {
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    // Names such as "self" or "net" convert to 0 and are skipped before any descriptor is read.
    if (pid <= 0 || *end != '\0' || !holds_any_socket(static_cast<pid_t>(pid), inodes)) continue;
    if (auto start = process_start_time(static_cast<pid_t>(pid))) {
      listeners.push_back({static_cast<pid_t>(pid), *start});
    }
  }
  ::closedir(proc);
  return listeners;
}

}  // namespace tavo::panels
