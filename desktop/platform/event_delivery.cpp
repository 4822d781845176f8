/*
 * Runs small scripts in app pages to hand them events and command results. An event is matched
 * against the listeners in the hub and sent once per match, while a command result goes straight
 * to one callback id; both end in deliver_now. emit works on the calling thread, whereas
 * deliver_callback moves to the main loop first.
 */
#include "platform/event_delivery.hpp"

#include <glib.h>

#include <memory>

#include "common/utf8_text.hpp"

namespace tavo::platform {
namespace {

// ASCII-only JSON is also a valid script literal (no raw U+2028 or U+2029).
std::string json_for_script(const Json& value) { return value.dump(-1, ' ', true); }

// Paths reach the page as text; bytes that are not UTF-8 become U+FFFD.
std::string text_of_path(const std::filesystem::path& path) { return utf8_lossy(path.native()); }

}  // namespace

void EventDelivery::deliver_now(const std::string& window_label, uint32_t handler, const Json& message) {
  WebviewWindow* window = windows_.find(window_label);
  // The window may have closed or left the app's page since the listener or call was registered;
  // the message is then dropped silently.
  if (!window || !window->shows_app_page()) return;
  window->run_script("window.__TAVO_DESKTOP__ && window.__TAVO_DESKTOP__.deliver(" + std::to_string(handler) + ", " +
                     json_for_script(message) + ")");
}

void EventDelivery::emit(const std::string& event, const Json& payload, const std::optional<std::string>& target) {
  for (const auto& listener : listeners_.listeners_for(event, target)) {
    // A listener with handler 7 and event id 3 leads to deliver(7, {"event": ..., "id": 3,
    // "payload": ...}).
    deliver_now(listener.window_label, listener.handler,
                Json{{"event", event}, {"id", listener.event_id}, {"payload", payload}});
  }
}

void EventDelivery::emit_drop(const DropEvent& drop) {
  Json payload = {{"position", {{"x", drop.x}, {"y", drop.y}}}};
  // Over and Leave carry a position only, so their payload has no "paths" key at all.
  if (drop.kind == DropEvent::Kind::Enter || drop.kind == DropEvent::Kind::Drop) {
    Json paths = Json::array();
    for (const auto& p : drop.paths) paths.push_back(text_of_path(p));
    payload["paths"] = std::move(paths);
  }
  emit(drop_event_name(drop.kind), payload, std::string("main"));
}

void EventDelivery::deliver_callback(const std::string& window_label, uint32_t callback, Json payload) {
  struct Delivery {
    EventDelivery* self;
    std::string label;
    uint32_t callback;
    Json payload;
  };
  // The arguments are copied into a heap job because the caller may return before the loop runs
  // it. The job keeps a plain pointer to this object, which must outlive it.
  g_main_context_invoke(
      nullptr,
      [](gpointer data) -> gboolean {
        std::unique_ptr<Delivery> d(static_cast<Delivery*>(data));
        d->self->deliver_now(d->label, d->callback, d->payload);
        return G_SOURCE_REMOVE;
      },
      new Delivery{this, window_label, callback, std::move(payload)});
}

}  // namespace tavo::platform
