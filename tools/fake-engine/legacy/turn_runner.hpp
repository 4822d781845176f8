#pragma once
// A turn of the engine: it starts, streams what the scenario scripts, and
// ends, unless it is held open or interrupted first.
#include <nlohmann/json.hpp>
#include <string>

#include "legacy/legacy_engine.hpp"

namespace tavo::fake_engine {

// Records the user's message, starts a turn and answers its id. The events
// go out after the current answer.
std::string start_turn(LegacyEngine& engine, LegacySession& session, const std::string& text,
                       const nlohmann::json& attachments);

// A task state of `session`, numbered as the next of its stream.
nlohmann::json next_task_state(LegacySession& session, const std::string& state);

}  // namespace tavo::fake_engine
