#pragma once
// A long-running child process for a test: started with an exact environment
// and its standard streams on the null device, as the leader of its own
// process group; signalled and waited for on demand, and killed and reaped
// at scope end if it is still there.
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tavo::test {

class BackgroundChild {
 public:
  // `env` entries are "NAME=value" and are the child's whole environment.
  BackgroundChild(const std::string& program, const std::vector<std::string>& argv,
                  const std::vector<std::string>& env);
  ~BackgroundChild();
  BackgroundChild(const BackgroundChild&) = delete;
  BackgroundChild& operator=(const BackgroundChild&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  void signal(int signo) const;

  // The exit status once the child has ended: its exit code, or 128 plus the
  // signal that ended it. Nothing while it still runs after `timeout_ms`.
  std::optional<int> wait_exit(int timeout_ms);

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// Polls `condition` every few milliseconds until it holds or time runs out.
bool wait_until(const std::function<bool()>& condition, int timeout_ms);

}  // namespace tavo::test
