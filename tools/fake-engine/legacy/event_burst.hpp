#pragma once
// A scripted burst of events at a steady rate, to see a client keep pace.
#include "legacy/legacy_engine.hpp"
#include "legacy/legacy_scenario.hpp"

namespace tavo::fake_engine {

// After `burst.after_ms`, emits `burst.count` events at `burst.per_second`,
// each a numbered event of the stream with "index" (from 1) added to the
// script's params. `engine` must outlive the burst.
void start_event_burst(LegacyEngine& engine, const EventBurstScript& burst);

}  // namespace tavo::fake_engine
