#pragma once
// Page listeners for named window events (file drops, events a page emits),
// keyed by the window whose page listens.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavo::platform {

struct EventListener {
  std::string window_label;
  std::string event;
  uint32_t handler = 0;   // the page's callback id
  uint32_t event_id = 0;  // what unlisten names
};

// Event names are letters, digits, '-', '/', ':' and '_'.
bool valid_event_name(std::string_view name);

class EventHub {
 public:
  uint32_t listen(const std::string& window_label, const std::string& event, uint32_t handler);
  bool unlisten(const std::string& window_label, const std::string& event, uint32_t event_id);
  // The listeners an event reaches: every window's, or only `target`'s.
  std::vector<EventListener> listeners_for(std::string_view event, const std::optional<std::string>& target) const;
  void forget_window(const std::string& window_label);

 private:
  uint32_t next_id_ = 1;
  std::vector<EventListener> listeners_;
};

}  // namespace tavo::platform
