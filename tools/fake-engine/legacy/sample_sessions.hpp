#pragma once
// The conversations and colleagues every older engine starts with, the
// same in every test.
#include <vector>

#include "legacy/legacy_state.hpp"

namespace tavo::fake_engine {

std::vector<LegacySession> sample_sessions(const LegacyState& state);

// The hired colleagues every older engine starts with.
std::vector<nlohmann::json> sample_agents(const LegacyState& state);

}  // namespace tavo::fake_engine
