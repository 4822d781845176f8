#pragma once
// Runs one child under a time limit and collects what it writes, with a cap
// on each stream so a chatty child cannot exhaust memory.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/result.hpp"
#include "panels/child_process.hpp"

namespace tavo::panels {

// Each stream keeps at most this much; the rest is drained and dropped.
inline constexpr std::size_t max_stream_bytes = 4 * 1024 * 1024;

inline constexpr const char* command_timed_out = "command timed out";

struct CommandOutput {
  int wait_status = 0;  // as waitpid reports it
  std::string stdout_bytes;
  std::string stderr_bytes;

  bool succeeded() const;
};

// Blocks for at most `limit_seconds` (plus one 10 ms poll). Standard output
// and standard error are replaced by pipes; the rest of `command` is used
// as given. A child still running at the limit is killed (with its group
// when it leads one) and reaped; output still open at the limit, held by
// something the child left behind, is abandoned. Both end in
// "command timed out".
Result<CommandOutput> bounded_command_output(ChildCommand command, uint64_t limit_seconds);

}  // namespace tavo::panels
