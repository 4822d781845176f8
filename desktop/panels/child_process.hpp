#pragma once
// Starting a child with its output on pipes, and the threads that drain
// them. Shared by the bounded runner of panel commands and Node.js probes
// and by the terminal probe.
#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "common/result.hpp"

namespace tavo::panels {

struct ChildCommand {
  std::filesystem::path program;
  std::vector<std::string> args;  // after the program itself
  // None keeps the desktop's working directory.
  std::optional<std::filesystem::path> cwd;
  // The whole environment as "NAME=value"; none inherits the desktop's.
  std::optional<std::vector<std::string>> environment;
  // Leads a process group of its own, so whatever it starts can be ended
  // with it.
  bool own_process_group = false;
  // Reads the null device instead of the desktop's standard input.
  bool null_stdin = false;
  // Standard error to a pipe, or else to the null device.
  bool capture_stderr = true;
};

struct SpawnedChild {
  pid_t pid = -1;
  int stdout_fd = -1;  // the parent's read ends; the caller owns them
  int stderr_fd = -1;  // -1 unless captured
};

// Starts the child; the answer is the system's text when it cannot start.
Result<SpawnedChild> spawn_with_pipes(const ChildCommand& command);

// The desktop's environment with `set` applied and `removed` left out.
std::vector<std::string> environment_with(const std::map<std::string, std::string>& set,
                                          const std::vector<std::string>& removed = {});

// What one pipe reader hands over once: the first `keep` bytes (the rest is
// drained and dropped), or the text of a failed read.
struct PipeOutcome {
  std::string bytes;
  std::optional<std::string> read_error;
  bool reader_died = false;
};

class PipeReader {
 public:
  // Takes the fd and reads it on a detached thread to end of file. Throws
  // when no thread can be started; the fd is closed then.
  PipeReader(int fd, std::size_t keep);

  // The outcome once the reader has finished by `deadline`; none otherwise,
  // and the reader is left to end on its own.
  std::optional<PipeOutcome> wait_until(std::chrono::steady_clock::time_point deadline);

 private:
  struct Shared {
    std::mutex lock;
    std::condition_variable finished;
    std::optional<PipeOutcome> outcome;
  };
  std::shared_ptr<Shared> shared_;
};

// SIGKILL to the child (to its whole group when it leads one), then reaps it.
void kill_and_reap(pid_t pid, bool whole_group);

}  // namespace tavo::panels
