/*
 * Keeps the list of page listeners and answers which of them an event reaches. Ids from listen are
 * what a page later passes to unlisten, and forget_window drops whatever a closed window left
 * behind.
 */
#include "platform/event_hub.hpp"

#include <algorithm>

namespace tavo::platform {

bool valid_event_name(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '/' ||
           c == ':' || c == '_';
  });
}

uint32_t EventHub::listen(const std::string& window_label, const std::string& event, uint32_t handler) {
  // Ids start at 1 and are shared by all windows; registering the same handler twice gives two ids
  // and two deliveries.
  const uint32_t id = next_id_++;
  listeners_.push_back({window_label, event, handler, id});
  return id;
}

bool EventHub::unlisten(const std::string& window_label, const std::string& event, uint32_t event_id) {
  const auto before = listeners_.size();
  std::erase_if(listeners_, [&](const EventListener& l) {
    // All three must match, so a window cannot remove another window's listener by guessing its
    // id.
    return l.window_label == window_label && l.event == event && l.event_id == event_id;
  });
  return listeners_.size() != before;
}

std::vector<EventListener> EventHub::listeners_for(std::string_view event,
                                                   const std::optional<std::string>& target) const {
  // Returns copies in registration order, so a caller can loop over them while the hub changes.
  std::vector<EventListener> reached;
  for (const auto& l : listeners_) {
    if (l.event == event && (!target || *target == l.window_label)) reached.push_back(l);
  }
  return reached;
}

void EventHub::forget_window(const std::string& window_label) {
  std::erase_if(listeners_, [&](const EventListener& l) { return l.window_label == window_label; });
}

}  // namespace tavo::platform
