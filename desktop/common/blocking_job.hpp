#pragma once
// Runs one job on the runtime's blocking pool and waits for its answer, so
// long file and process work never holds a command worker's place in the
// faster pool, nor the main loop.
#include <exception>
#include <future>
#include <memory>
#include <optional>
#include <utility>

#include "common/runtime.hpp"

namespace tavo {

// The job's answer; none when it could not run or ended by throwing.
template <class T, class Job>
std::optional<T> await_blocking(Runtime* runtime, Job job) {
  if (runtime == nullptr) return std::nullopt;
  // Only the job holds the promise: a job the pool drops unrun breaks it,
  // which reads as "could not finish" rather than a wait for ever.
  auto promise = std::make_shared<std::promise<T>>();
  auto answer = promise->get_future();
  try {
    runtime->spawn_blocking([promise = std::move(promise), job = std::move(job)]() mutable {
      try {
        promise->set_value(job());
      } catch (...) {
        promise->set_exception(std::current_exception());
      }
    });
    return answer.get();
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace tavo
