/*
 * Fills a FakeWorkspace with identifiers drawn separately from random_uuid, so no field can be
 * derived from another, nor reused between calls.
 */
#include "fake_workspace.hpp"

#include "random_ids.hpp"

namespace tavo::fake_engine {

FakeWorkspace make_fake_workspace() {
  return {
      .workspace_id = "ws_" + random_uuid(),
      .main_agent_id = "ag_" + random_uuid(),
      .resource_generation = random_uuid(),
      .session_id = random_uuid(),
      .run_id = random_uuid(),
      .attempt_id = random_uuid(),
      .request_id = random_uuid(),
  };
}

}  // namespace tavo::fake_engine
