/*
 * Reads the scenario's desk object into a DeskScenario, checking the role here and the other keys
 * through shared helpers, which get the path for their errors. A null document leaves the desk
 * disabled, while an empty object enables it with the defaults.
 */
#include "legacy/desk_scenario.hpp"

#include "base/scenario_keys.hpp"

namespace tavo::fake_engine {

DeskScenario load_desk_scenario(const nlohmann::json* doc) {
  DeskScenario desk;
  if (!doc) return desk;
  const std::string where = "legacy.desk";
  if (!doc->is_object()) bad_key(where, "an object");
  desk.enabled = true;
  if (const auto* role = member(*doc, "role")) {
    if (!role->is_string() || (*role != "owner" && *role != "member"))
      bad_key(where + ".role", "\"owner\" or \"member\"");
    desk.role = role->get<std::string>();
  }
  desk.unbound = flag(*doc, "unbound", where);
  desk.legacy_unbound = flag(*doc, "legacyUnbound", where);
  desk.truncated = flag(*doc, "truncated", where);
  desk.claim_lease_seconds = bounded_integer(*doc, "claimLeaseSeconds", where, 1, 86'400).value_or(1800);
  desk.extra_tasks = bounded_integer(*doc, "extraTasks", where, 0, 5000).value_or(0);
  return desk;
}

}  // namespace tavo::fake_engine
