#pragma once
// The conversation methods: send, resume and answer with receipts, cancel,
// questions, approvals and new native sessions. An accepted request starts
// a short run that streams preview steps and then answers.
#include <map>
#include <string>

#include "workspace/workspace_engine.hpp"

namespace tavo::fake_engine {

void add_session_methods(std::map<std::string, MethodEntry>& table);

}  // namespace tavo::fake_engine
