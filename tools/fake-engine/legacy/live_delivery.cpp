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
  const long long count = ++delivered_;
  Outgoing outgoing{event, sink, every(script_.duplicate_every, count) ? 2 : 1};
  if (every(script_.reorder_every, count) && !held_) {
    held_ = std::move(outgoing);
    const long long hold = ++holds_;
    run_after(kHoldMs, [this, hold] {
      if (held_ && holds_ == hold) release_held();
    });
    return;
  }
  send(outgoing);
  if (held_) release_held();
}

void LiveDelivery::send(const Outgoing& outgoing) {
  for (int i = 0; i < outgoing.copies; ++i) outgoing.sink(outgoing.event);
}

void LiveDelivery::release_held() {
  const Outgoing held = std::move(*held_);
  held_.reset();
  send(held);
}

}  // namespace tavo::fake_engine
