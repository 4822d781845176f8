/*
 * Turns the JSON object under "legacy.providers" into a ProviderScenario, checking types before
 * values are copied. An absent key leaves the struct's default in place, so an empty object gives
 * a plain default scenario. Complaints raised here go through bad_key with the full dotted path of
 * the key at fault.
 */
#include "legacy/provider_scenario.hpp"

#include "base/scenario_keys.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

const std::string kWhere = "legacy.providers";

// With the key "fallback" a wrong type is reported as legacy.providers.fallback. The check must
// come before get, which would otherwise raise the JSON library's own error without that path.
std::vector<std::string> ids(const json& list, const std::string& key) {
  if (!is_string_list(list)) bad_key(kWhere + "." + key, "an array of ids");
  return list.get<std::vector<std::string>>();
}

json object_list(const json& list, const std::string& key) {
  if (!list.is_array()) bad_key(kWhere + "." + key, "an array of objects");
  for (const auto& entry : list) {
    // The order of these tests matters: a const json may not be indexed by a missing key, so
    // contains has to pass before the id is read.
    if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_string()) {
      bad_key(kWhere + "." + key, "an array of objects with an \"id\"");
    }
  }
  return list;
}

json patch(const json& doc, const char* key) {
  const auto* value = member(doc, key);
  // An empty merge patch changes nothing, so an absent key needs no special case later.
  if (!value) return json::object();
  if (!value->is_object()) bad_key(kWhere + "." + key, "an object");
  return *value;
}

}  // namespace

ProviderScenario load_provider_scenario(const json& doc) {
  if (!doc.is_object()) bad_key(kWhere, "an object");
  ProviderScenario scenario;
  if (const auto* connections = member(doc, "connections")) {
    // Only the boolean false matches; a 0 goes on to object_list and is refused there.
    if (*connections == false) {
      scenario.connections = false;
    } else {
      scenario.connections = object_list(*connections, "connections");
    }
  }
  scenario.current = patch(doc, "current");
  scenario.vision = patch(doc, "vision");
  if (const auto* order = member(doc, "fallback")) scenario.fallback = ids(*order, "fallback");
  if (const auto* editable = member(doc, "fallbackEditable")) {
    if (!editable->is_boolean()) bad_key(kWhere + ".fallbackEditable", "true or false");
    scenario.fallback_editable = editable->get<bool>();
  }
  scenario.switch_locked = flag(doc, "switchLocked", kWhere);
  scenario.parent_pin = flag(doc, "parentPin", kWhere);
  if (const auto* organizations = member(doc, "organizations")) {
    scenario.organizations = object_list(*organizations, "organizations");
  }
  if (const auto* models = member(doc, "testModels")) scenario.test_models = ids(*models, "testModels");
  if (const auto* code = member(doc, "enrollmentCode")) {
    if (!code->is_string()) bad_key(kWhere + ".enrollmentCode", "a string");
    scenario.enrollment_code = code->get<std::string>();
  }
  if (const auto* failures = member(doc, "failures")) {
    if (!failures->is_object()) bad_key(kWhere + ".failures", "an object of method to text");
    for (const auto& [method, text] : failures->items()) {
      if (!text.is_string()) bad_key(kWhere + ".failures." + method, "a text");
      scenario.failures[method] = text.get<std::string>();
    }
  }
  return scenario;
}

}  // namespace tavo::fake_engine
