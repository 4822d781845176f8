#pragma once
// The organization desk's part of the scenario, under "legacy.desk":
//
//   "desk": {
//     "role": "owner" | "member",  the actor the snapshot names (owner)
//     "unbound": true,             a second organization whose desk needs
//                                  reconnecting after a re-enrolment
//     "legacyUnbound": true,       a desk credential bound to no profile
//     "claimLeaseSeconds": N,      how long a claim holds (1800)
//     "extraTasks": N,             N more open tasks beside the sample
//     "truncated": true            the snapshot says it was bounded
//   }
//
// Without the key the engine knows no desk: its list is empty. Each desk
// method can be withheld through "capabilities".
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace tavo::fake_engine {

struct DeskScenario {
  bool enabled = false;
  std::string role = "owner";
  bool unbound = false;
  bool legacy_unbound = false;
  int claim_lease_seconds = 1800;
  int extra_tasks = 0;
  bool truncated = false;
};

// Throws std::runtime_error for a mistyped key.
DeskScenario load_desk_scenario(const nlohmann::json* doc);

}  // namespace tavo::fake_engine
