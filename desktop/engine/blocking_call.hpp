#pragma once
// Work that may block for seconds (engine starts and stops) runs on the
// runtime's blocking pool, never on the main thread, while the command's
// task waits for it.
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "common/result.hpp"
#include "common/runtime.hpp"

namespace tavo::engine {

// `work`'s answer; `unavailable` when there is no pool or the work could not
// run to an answer.
template <class T>
Result<T> on_blocking_pool(Runtime* runtime, std::function<Result<T>()> work, const std::string& unavailable) {
  if (runtime == nullptr) return fail(unavailable);
  // Only the job holds the promise: a job the pool drops unrun breaks it,
  // which reads as an unavailable worker rather than a wait for ever.
  auto promise = std::make_shared<std::promise<Result<T>>>();
  auto answer = promise->get_future();
  try {
    runtime->spawn_blocking([promise = std::move(promise), work = std::move(work)] {
      try {
        promise->set_value(work());
      } catch (...) {
        promise->set_exception(std::current_exception());
      }
    });
  } catch (...) {
    return fail(unavailable);
  }
  try {
    return answer.get();
  } catch (...) {
    return fail(unavailable);
  }
}

}  // namespace tavo::engine
