#pragma once
// Ports of the plugin panels this run launched; they are stopped at exit.
#include <cstdint>
#include <mutex>
#include <vector>

namespace tavo {

struct OwnedPanels {
  std::mutex lock;
  std::vector<uint16_t> ports;
  // Set when a holder failed while holding the lock; the list is then
  // not trusted and counts as empty.
  bool broken = false;

  std::vector<uint16_t> snapshot() {
    std::lock_guard guard(lock);
    if (broken) return {};
    return ports;
  }
};

// Stops the panels listening on these ports.
void kill_owned_panels(const std::vector<uint16_t>& ports);

}  // namespace tavo
