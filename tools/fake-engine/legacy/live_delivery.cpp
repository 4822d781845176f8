/*
 * Passes live events to their sink, unless the script says to skip, hold or repeat them. deliver()
 * keeps at most one event back, and the next event sent, or a timer, lets it go. Skipped events do
 * not count towards reordering or duplication.
 */
#include "legacy/live_delivery.hpp"

#include "base/main_loop_timer.hpp"

namespace tavo::fake_engine {
namespace {

// A held event with nothing after it goes out this late rather than never.
constexpr int kHoldMs = 200;

bool every(int n, long long count) { return n > 0 && count % n == 0; }

long long sequence_of(const nlohmann::json& event) {
  const auto& cursor = event["params"]["deliveryCursor"];
  return cursor.is_object() ? cursor.value("sequence", 0LL) : 0;
}

}  // namespace

void LiveDelivery::deliver(const nlohmann::json& event, const RpcSink& sink) {
  if (script_.skip_sequences.contains(sequence_of(event))) return;
  ++delivered_;
  // With reorder_every at 3, events 1 to 4 leave as 1, 2, 4, 3.
  if (every(script_.reorder_every, delivered_) && !held_) {
    held_.emplace(event, sink);
    const long long held = ++held_count_;
    run_after(kHoldMs, [this, held] {
      // The count stops an old timer from releasing a later held event early.
      if (held_ && held_count_ == held) release_held();
    });
    return;
  }
  send(event, sink);
  if (held_) release_held();
}

void LiveDelivery::send(const nlohmann::json& event, const RpcSink& sink) {
  sink(event);
  if (every(script_.duplicate_every, delivered_)) sink(event);
}

void LiveDelivery::release_held() {
  const auto [event, sink] = std::move(*held_);
  held_.reset();
  sink(event);
}

}  // namespace tavo::fake_engine
