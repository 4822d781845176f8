#pragma once
// The one Workspace this engine pretends to hold, with identifiers in the
// forms the desktop's validators accept.
#include <string>

namespace tavo::fake_engine {

struct FakeWorkspace {
  std::string workspace_id;         // "ws_" and a lower-case UUID
  std::string main_agent_id;        // "ag_" and a lower-case UUID
  std::string resource_generation;  // lower-case UUID
  std::string session_id;
  std::string run_id;
  std::string attempt_id;
  std::string request_id;
};

// Fresh identifiers for this run.
FakeWorkspace make_fake_workspace();

}  // namespace tavo::fake_engine
