// Scheduled work: the one job behind the sample's scheduled run.
#include "legacy/method_families.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

json list(const LegacyCall& call) {
  return {{"jobs",
           {{{"id", "morning-digest"},
             {"name", "Morning digest"},
             {"schedule", "0 8 * * *"},
             {"task", "Summarise yesterday's changes."},
             {"cwd", call.engine.state.cwd},
             {"enabled", true}}}},
          {"runs", json::array()}};
}

}  // namespace

void add_automation_methods(LegacyMethodTable& table) { table["automation.list"] = list; }

}  // namespace tavo::fake_engine
