#pragma once
// A runtime that only queues: tasks run when the test says so, on the test's
// thread, so a test can see what happened before any task ran.
#include <deque>
#include <functional>
#include <utility>

#include "common/runtime.hpp"

namespace tavo {

struct QueueRuntime : Runtime {
  std::deque<std::function<void()>> tasks;
  std::deque<std::function<void()>> blocking;

  void spawn(std::function<void()> task) override { tasks.push_back(std::move(task)); }
  void spawn_blocking(std::function<void()> work) override { blocking.push_back(std::move(work)); }

  // Runs queued tasks (and any they queue) until none is left.
  void run_all() {
    while (!tasks.empty() || !blocking.empty()) {
      auto& queue = tasks.empty() ? blocking : tasks;
      auto next = std::move(queue.front());
      queue.pop_front();
      next();
    }
  }
};

}  // namespace tavo
