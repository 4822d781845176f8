// The personal Space's preferred coding worker, versioned by a revision: an
// update naming an older revision is refused as written by someone else.
#include <set>

#include "jsonrpc/rpc_params.hpp"
#include "legacy/settings_pages.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

// Reads and changes one worker choice held in the settings pages. Both calls answer with the same
// record, built from the stored name and revision, so an update returns the revision that the next
// update must name. An update checks the worker's name, then whether the choice is editable, then
// the revision, and changes nothing until all three pass.
const std::set<std::string> kExecutors = {"auto", "opencode", "pi", "codex", "claude"};

json record(LegacyEngine& engine) {
  const auto& pages = pages_of(engine);
  const std::string& executor = pages.coding_executor;
  return {{"version", 1},
          {"revision", pages.coding_revision},
          {"executor", executor},
          {"effectiveExecutor", executor == "auto" ? "opencode" : executor},
          {"recommendedExecutor", "opencode"},
          {"executorEditable", pages_flag(engine, "codingEditable", true)},
          {"experimental", executor == "codex" || executor == "claude"}};
}

json get(const LegacyCall& call) {
  optional_string_param(call.params, "cwd");
  return record(call.engine);
}

json update(const LegacyCall& call) {
  optional_string_param(call.params, "cwd");
  const auto executor = string_param(call.params, "executor");
  const auto expected = integer_param(call.params, "expectedRevision");
  if (!kExecutors.contains(executor)) refuse_params();
  auto& pages = pages_of(call.engine);
  if (!pages_flag(call.engine, "codingEditable", true))
    fail(-32003, "coding executor is fixed by TAVO_CODING_EXECUTOR");
  if (expected != pages.coding_revision) fail(-32009, "coding settings changed; read them again");
  pages.coding_executor = executor;
  // Rises with each accepted update, even one that names the same worker: after 4 is accepted the
  // next must expect 5.
  pages.coding_revision += 1;
  return record(call.engine);
}

}  // namespace

void add_coding_methods(LegacyMethodTable& table) {
  table["settings.coding.get"] = get;
  table["settings.coding.update"] = update;
}

}  // namespace tavo::fake_engine
