/*
 * Runs closures on two GLib thread pools that share one entry function. GLib carries a plain
 * pointer, so a closure is moved to the heap before it is queued, and the entry function takes
 * ownership of it back.
 */
#include "common/thread_pool_runtime.hpp"

#include <glib.h>

#include <cstdio>
#include <exception>
#include <thread>

namespace tavo {
namespace {

constexpr int blocking_threads = 64;

// Exceptions end here, since one that left the thread function would terminate the process.
void run_job(gpointer data, gpointer) {
  // Frees the closure on both normal return and throw.
  std::unique_ptr<std::function<void()>> job(static_cast<std::function<void()>*>(data));
  try {
    (*job)();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "background task failed: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "background task failed\n");
  }
}

GThreadPool* new_pool(int max_threads) {
  GError* error = nullptr;
  // FALSE makes the pool non-exclusive: GLib starts threads on demand and may share them with
  // other such pools.
  GThreadPool* pool = g_thread_pool_new(run_job, nullptr, max_threads, FALSE, &error);
  if (!pool) {
    std::fprintf(stderr, "thread pool unavailable: %s\n", error ? error->message : "unknown error");
    g_clear_error(&error);
  }
  return pool;
}

class ThreadPoolRuntime final : public Runtime {
 public:
  // hardware_concurrency may return 0 when the count is unknown; the maximum turns 0 or 1 into 2
  // and leaves 8 as 8.
  ThreadPoolRuntime()
      : workers_(new_pool(static_cast<int>(std::max(2u, std::thread::hardware_concurrency())))),
        blocking_(new_pool(blocking_threads)) {}

  ~ThreadPoolRuntime() override {
    // Let queued work finish; commands answer before the loop ends anyway.
    if (workers_) g_thread_pool_free(workers_, FALSE, TRUE);
    // Drained second, so a task still finishing in workers_ can hand work to this pool.
    if (blocking_) g_thread_pool_free(blocking_, FALSE, TRUE);
  }

  void spawn(std::function<void()> task) override { push(workers_, std::move(task)); }
  void spawn_blocking(std::function<void()> work) override { push(blocking_, std::move(work)); }

 private:
  static void push(GThreadPool* pool, std::function<void()> job) {
    auto* boxed = new std::function<void()>(std::move(job));
    if (!pool || !g_thread_pool_push(pool, boxed, nullptr)) {
      // Without a pool the work still has to answer its caller.
      std::thread([boxed] { run_job(boxed, nullptr); }).detach();
    }
  }

  GThreadPool* workers_;
  GThreadPool* blocking_;
};

}  // namespace

std::unique_ptr<Runtime> make_thread_pool_runtime() { return std::make_unique<ThreadPoolRuntime>(); }

}  // namespace tavo
