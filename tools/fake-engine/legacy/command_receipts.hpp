#pragma once
// Idempotent commands: with durable receipts announced, a command id that
// was seen before answers its first outcome again, and the command does
// not act twice.
#include <functional>
#include <nlohmann/json.hpp>

#include "legacy/legacy_engine.hpp"

namespace tavo::fake_engine {

constexpr const char* kDurableCommandsFeature = "sessions.command-idempotency.durable.v2";

// Runs `act` once per `commandId` of the call (every time without one, or
// without the feature), keeping its answer or its refusal.
nlohmann::json once_per_command(const LegacyCall& call, const std::function<nlohmann::json()>& act,
                                const std::string& feature = kDurableCommandsFeature);

// Whether the handshake announces `feature`.
bool announces_feature(const LegacyEngine& engine, const std::string& feature);

}  // namespace tavo::fake_engine
