/*
 * Answers two RPC methods from one lookup in the scenario's path table. Both go through the same
 * helper, which first makes sure the Workspace and its generation are current; describe returns
 * the entry as it stands, while register narrows it to the inner media record or refuses.
 */
#include "workspace/media_methods.hpp"

#include "workspace/method_params.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

// A path absent from the table yields a normal answer with state "missing". The result of
// current_space is dropped because only its refusals are wanted.
json description_of(const MethodCall& call) {
  current_space(call);
  const std::string path = string_param(call, "path");
  const auto& table = call.engine.scenario.media_paths;
  const auto found = table.find(path);
  return found == table.end() ? json{{"state", "missing"}} : found->second;
}

json describe(const MethodCall& call) { return description_of(call); }

// The older method knows only items: anything not ready is refused.
json register_media(const MethodCall& call) {
  const json description = description_of(call);
  if (description.value("state", "") != "ready" || !description.contains("media")) refuse("parameters_invalid");
  return description["media"];
}

}  // namespace

void add_media_methods(std::map<std::string, MethodEntry>& table) {
  table.insert({"workspace.media.describe", {"workspace.media.states.v1", describe}});
  table.insert({"workspace.media.register", {"workspace.media.v1", register_media}});
}

}  // namespace tavo::fake_engine
