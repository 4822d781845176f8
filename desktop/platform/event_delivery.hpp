#pragma once
// Carries events and command callbacks to the pages that listen, on the main
// loop, and only to windows that still show our page.
#include <cstdint>
#include <optional>
#include <string>

#include "commands/command.hpp"
#include "platform/drop_events.hpp"
#include "platform/event_hub.hpp"
#include "platform/window_registry.hpp"

namespace tavo::platform {

class EventDelivery {
 public:
  explicit EventDelivery(WindowRegistry& windows) : windows_(windows) {}

  EventHub& listeners() { return listeners_; }
  void emit(const std::string& event, const Json& payload, const std::optional<std::string>& target);
  void emit_drop(const DropEvent& drop);
  // Safe from any thread: the page is reached from the main loop.
  void deliver_callback(const std::string& window_label, uint32_t callback, Json payload);
  void forget_window(const std::string& window_label) { listeners_.forget_window(window_label); }

 private:
  void deliver_now(const std::string& window_label, uint32_t handler, const Json& message);

  WindowRegistry& windows_;
  EventHub listeners_;
};

}  // namespace tavo::platform
