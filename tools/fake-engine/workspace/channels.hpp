#pragma once
// The group channel methods: the catalogue, threads with speaker turns from
// several colleagues, sends and answers with receipts, a queue of at most
// five waiting turns, stop, question pauses and preferences. Every write
// checks its guards, raises the revisions and announces the change.
#include <map>
#include <string>

#include "workspace/workspace_engine.hpp"

namespace tavo::fake_engine {

void add_channel_methods(std::map<std::string, MethodEntry>& table);

// Answers a card of a channel thread; false when no channel holds it.
bool respond_channel_approval(const MethodCall& call, FakeSpace& space, const std::string& approval_id);

}  // namespace tavo::fake_engine
