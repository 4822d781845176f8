/*
 * Turns the scenario document into the settings a Workspace run starts from. It begins with the
 * struct's defaults and replaces a field only when its key is present. Shapes and known names are
 * checked here, so a mistake stops the load with the key's name instead of surfacing in the middle
 * of a run.
 */
#include "workspace/workspace_scenario.hpp"

#include "base/scenario_keys.hpp"
#include "workspace/conversation_turns.hpp"
#include "workspace/runtime_options.hpp"

namespace tavo::fake_engine {

using nlohmann::json;

WorkspaceScenario load_workspace_scenario(const Scenario& base) {
  const json& doc = base.document;
  WorkspaceScenario scenario;
  scenario.scripts = load_rpc_scripts(doc);
  scenario.media = load_media_scenario(doc, base.directory);
  if (const auto* capabilities = member(doc, "capabilities")) {
    // A given list replaces the default capabilities instead of adding to them, so an empty array
    // announces none.
    if (!is_string_list(*capabilities)) bad_key("capabilities", "an array of strings");
    scenario.capabilities = capabilities->get<std::vector<std::string>>();
  }
  if (const auto* platform = member(doc, "runtimePlatform")) {
    // Null and absent differ: null empties the optional, so initialize omits the field, while an
    // absent key keeps the default platform.
    scenario.runtime_platform = platform->is_null() ? std::nullopt : std::optional<json>(*platform);
  }
  if (const auto* paths = member(doc, "mediaPaths")) {
    if (!paths->is_object()) bad_key("mediaPaths", "an object of descriptions");
    for (const auto& [path, description] : paths->items()) {
      // The path goes into the key name, so the error points at the one bad entry.
      if (!description.is_object()) bad_key("mediaPaths." + path, "an object");
      scenario.media_paths[path] = description;
    }
  }
  if (const auto* histories = member(doc, "histories")) {
    if (!histories->is_object()) bad_key("histories", "an object of message arrays");
    for (const auto& [name, history] : histories->items()) {
      if (!history.is_array()) bad_key("histories." + name, "an array of messages");
      scenario.histories[name] = history;
    }
  }
  if (const auto* turns = member(doc, "turns")) {
    if (!turns->is_array()) bad_key("turns", "an array of turn script names");
    for (const auto& name : *turns) {
      // The string test must come first, as get would throw its own error on a number.
      if (!name.is_string() || !is_turn_script(name.get<std::string>()))
        bad_key("turns", "an array of turn script names");
      scenario.turns.push_back(name.get<std::string>());
    }
  }
  if (const auto* spaces = member(doc, "spaces")) {
    if (!spaces->is_object()) bad_key("spaces", "an object of Workspace set-ups by label");
    for (const auto& [label, setup] : spaces->items()) {
      // Each member may be left out, and only those present are checked for type. Thus {} is a
      // valid set-up, while {"role": null} is refused.
      const bool ok = setup.is_object() && (!setup.contains("role") || setup["role"].is_string()) &&
                      (!setup.contains("connectionFlags") || setup["connectionFlags"].is_object()) &&
                      (!setup.contains("connections") || setup["connections"].is_array()) &&
                      (!setup.contains("missingRuntimes") || is_string_list(setup["missingRuntimes"]));
      if (!ok) bad_key("spaces." + label, "an object with role, connectionFlags, connections and missingRuntimes");
      // A missing list counts as empty. Reading each id as a string cannot fail here, because the
      // check above admitted only string lists.
      for (const auto& id : setup.value("missingRuntimes", json::array())) {
        if (!is_sample_runtime(id.get<std::string>()))
          bad_key("spaces." + label + ".missingRuntimes", "ids of the sample engines");
      }
      // Stored as the raw JSON, extra members included.
      scenario.space_setup[label] = setup;
    }
  }
  return scenario;
}

}  // namespace tavo::fake_engine
