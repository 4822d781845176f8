#pragma once
// Reply turns of a group channel: colleagues answer one after another on
// short timers. A few words at the start of a message script what they do,
// so every screen state can be reached.
#include <string>
#include <vector>

#include "workspace/fake_workspace.hpp"
#include "workspace/workspace_engine.hpp"

namespace tavo::fake_engine {

// The user's message and its turn, waiting in the queue or about to run.
void add_turn(FakeSpace& space, FakeChannel& channel, const std::string& turn_id, const std::string& message,
              const std::vector<std::string>& responders, bool queued);
void start_turn(WorkspaceEngine& engine, const FakeSpace& space, FakeChannel& channel, const std::string& turn_id);
void start_next_queued(WorkspaceEngine& engine, const FakeSpace& space, FakeChannel& channel);
// Stops the running turn; with a queue, the waiting turns stay held for the user.
void stop_turn(FakeChannel& channel, bool queue_usable);
void drop_queued_turns(FakeChannel& channel);

bool has_question(const FakeChannel& channel, const std::string& agent_id);
bool take_question(FakeChannel& channel, const std::string& agent_id, const std::string& question_id);
// The responders, followed by members mentioned as "@Name" who were not chosen.
std::vector<std::string> with_mentions(const FakeSpace& space, const FakeChannel& channel, const std::string& message,
                                       std::vector<std::string> responders);

// A group with a long thread, so its history has pages.
void seed_channels(FakeSpace& space);

}  // namespace tavo::fake_engine
