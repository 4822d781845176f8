#pragma once
// One-shot timers on the default GLib main context, with C++ callbacks.
#include <functional>

namespace tavo::fake_engine {

void run_after(int delay_ms, std::function<void()> action);

}  // namespace tavo::fake_engine
