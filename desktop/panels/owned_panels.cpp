#include "panels/owned_panels.hpp"

namespace tavo {

void kill_owned_panels(const std::vector<uint16_t>& ports) {
  // Panels are launched only by the panel command, which this build does not
  // offer yet; with no panels there is nothing to stop.
  (void)ports;
}

}  // namespace tavo
