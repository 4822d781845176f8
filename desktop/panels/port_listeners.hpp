#pragma once
// Which processes listen on a local TCP port, read from /proc, and a
// process's start time, which tells a process from a later one that got the
// same pid.
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace tavo::panels {

struct ProcessIdentity {
  pid_t pid = 0;
  uint64_t start_time = 0;  // clock ticks after boot
  bool operator==(const ProcessIdentity&) const = default;
};

// Processes of this user with a listening TCP socket (IPv4 or IPv6) on
// `port`; a process that only holds a connection is not one.
std::vector<ProcessIdentity> processes_listening_on(uint16_t port);

std::optional<uint64_t> process_start_time(pid_t pid);

}  // namespace tavo::panels
