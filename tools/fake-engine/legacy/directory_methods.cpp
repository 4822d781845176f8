// Where conversations live: the personal Space and one organization Space,
// and switching between them.
#include "jsonrpc/rpc_errors.hpp"
#include "jsonrpc/rpc_params.hpp"
#include "legacy/method_families.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

// The active profile is derived from the active Space, not stored: any active id other than the
// personal one yields the organization's profile. Both methods answer with this same shape, so a
// client can replace its whole view after either.
json directory(const LegacyState& state) {
  return {{"activeId", state.active_space_id},
          {"activeProfileId", state.active_space_id == state.space_id ? state.profile_id : kOrganizationProfileId},
          {"switchLocked", state.switch_locked},
          {"spaces",
           {{{"id", state.space_id},
             {"name", state.space_name},
             {"kind", "personal"},
             {"accessState", "valid"},
             {"profileId", state.profile_id},
             {"profileIds", {state.profile_id}},
             {"personalModelConnections", "allowed"},
             {"authoritative", false}},
            {{"id", kOrganizationSpaceId},
             {"name", "Northwind Research"},
             {"kind", "organization"},
             {"accessState", state.organization_access},
             {"profileId", kOrganizationProfileId},
             {"profileIds", {kOrganizationProfileId}},
             {"personalModelConnections", "blocked"},
             {"authoritative", true}}}}};
}

json spaces(const LegacyCall& call) {
  optional_string_param(call.params, "cwd");
  return directory(call.engine.state);
}

json use(const LegacyCall& call) {
  // Taken by reference, because the switch below has to change the engine's own state.
  auto& state = call.engine.state;
  const std::string space_id = string_param(call.params, "spaceId");
  optional_string_param(call.params, "cwd");
  if (space_id != state.space_id && space_id != kOrganizationSpaceId) fail(kInvalidParams, "Unknown Space");
  // Choosing the Space that is already active skips the lock and access checks and announces
  // nothing, so it succeeds even while switching is locked.
  if (space_id != state.active_space_id) {
    // The lock is tested before the access, so a locked switch to an expired organization reports
    // the lock.
    if (state.switch_locked) fail(kInvalidParams, "The current folder pins the active Space");
    if (space_id == kOrganizationSpaceId && state.organization_access != "valid") {
      fail(-32001, "Organization access expired; re-enroll the connection");
    }
    // Written before the announcement, so a client that reacts by listing Spaces finds the new one
    // active.
    state.active_space_id = space_id;
    call.engine.announce("event.session_changed");
  }
  return directory(state);
}

}  // namespace

void add_directory_methods(LegacyMethodTable& table) {
  table["spaces.list"] = spaces;
  table["spaces.use"] = use;
}

}  // namespace tavo::fake_engine
