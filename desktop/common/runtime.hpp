#pragma once
// The shared asynchronous runtime: a pool of workers for command tasks and a
// separate, larger pool for work that blocks (process starts, dialogs, probes).
#include <functional>

namespace tavo {

class Runtime {
 public:
  virtual ~Runtime() = default;
  virtual void spawn(std::function<void()> task) = 0;
  virtual void spawn_blocking(std::function<void()> work) = 0;
};

}  // namespace tavo
