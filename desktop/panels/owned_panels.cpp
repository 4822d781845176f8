/*
 * Collects, under one mutex, which processes were seen listening on which port, and signals them
 * later. snapshot hands out a copy, so kill_owned_panels works on that and takes no lock.
 */
#include "panels/owned_panels.hpp"

#include <signal.h>

#include <algorithm>

namespace tavo::panels {

void OwnedPanels::record(uint16_t port, const std::vector<ProcessIdentity>& listeners) {
  std::lock_guard guard(lock_);
  auto panel = std::find_if(panels_.begin(), panels_.end(), [port](const auto& p) { return p.port == port; });
  if (panel == panels_.end()) panel = panels_.insert(panels_.end(), OwnedPanel{port, {}});
  for (const auto& listener : listeners) {
    if (std::find(panel->listeners.begin(), panel->listeners.end(), listener) == panel->listeners.end()) {
      panel->listeners.push_back(listener);
    }
  }
}

std::vector<OwnedPanel> OwnedPanels::snapshot() const {
  std::lock_guard guard(lock_);
  return panels_;
}

OwnedPanels& owned_panels() {
  static OwnedPanels panels;
  return panels;
}

void kill_owned_panels(const std::vector<OwnedPanel>& panels) {
  for (const auto& panel : panels) {
    for (const auto& listener : panel.listeners) {
      // A vanished pid gives an empty optional, which never equals a stored start time, so no
      // signal goes out.
      if (process_start_time(listener.pid) == listener.start_time) ::kill(listener.pid, SIGTERM);
    }
  }
}

}  // namespace tavo::panels
