#pragma once
// The plugin panels this run launched on a free hinted port, with the
// processes that listened there when each was launched. They are stopped at
// exit.
#include <cstdint>
#include <mutex>
#include <vector>

#include "panels/port_listeners.hpp"

namespace tavo::panels {

struct OwnedPanel {
  uint16_t port = 0;
  std::vector<ProcessIdentity> listeners;
};

class OwnedPanels {
 public:
  // Each port is listed once, in the order of its first recording; a later
  // launch on the same port adds the listeners it saw.
  void record(uint16_t port, const std::vector<ProcessIdentity>& listeners);
  std::vector<OwnedPanel> snapshot() const;

 private:
  mutable std::mutex lock_;
  std::vector<OwnedPanel> panels_;
};

// The application's one list, filled by start_panel and read at Exit.
OwnedPanels& owned_panels();

// SIGTERM to each recorded listener that is still the same process; a
// program that took the port later, or got a recorded pid, is left alone.
void kill_owned_panels(const std::vector<OwnedPanel>& panels);

}  // namespace tavo::panels
