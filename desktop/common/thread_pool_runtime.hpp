#pragma once
#include <memory>

#include "common/runtime.hpp"

namespace tavo {

// Runtime over two GLib thread pools: one worker per core for tasks, and a
// wider pool for blocking work so a stuck start never starves the tasks.
std::unique_ptr<Runtime> make_thread_pool_runtime();

}  // namespace tavo
