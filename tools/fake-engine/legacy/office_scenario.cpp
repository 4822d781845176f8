/*
 * Turns the optional "legacy.office" part of a scenario document into an OfficeScenario. The
 * loader starts from the struct's defaults and overwrites them key by key, and the two local
 * helpers check strings and fixed choices. A wrong value ends the load through bad_key, which gets
 * the full key path and a description of what was expected.
 */
#include "legacy/office_scenario.hpp"

#include "base/scenario_keys.hpp"

namespace tavo::fake_engine {
namespace {

std::string one_of(const nlohmann::json& doc, const char* key, const std::string& where,
                   std::initializer_list<const char*> allowed, std::string fallback) {
  const auto* value = member(doc, key);
  if (!value) return fallback;
  std::string expected;
  // The list of choices for the error message grows while comparing, so it is complete only when
  // nothing matched. For layout it reads "ok", "pending", "fail", each in quotes.
  for (const char* name : allowed) {
    if (value->is_string() && *value == name) return name;
    expected += (expected.empty() ? "\"" : ", \"") + std::string(name) + "\"";
  }
  bad_key(where + "." + key, "one of " + expected);
}

std::string text(const nlohmann::json& doc, const char* key, const std::string& where, std::string fallback) {
  const auto* value = member(doc, key);
  if (!value) return fallback;
  if (!value->is_string()) bad_key(where + "." + key, "a string");
  return value->get<std::string>();
}

}  // namespace

OfficeScenario load_office_scenario(const nlohmann::json* doc) {
  OfficeScenario office;
  // Without an office section the defaults stand: no samples and no scripted surprises.
  if (!doc) return office;
  const std::string where = "legacy.office";
  if (!doc->is_object()) bad_key(where, "an object");
  office.samples = flag(*doc, "samples", where);
  office.layout = one_of(*doc, "layout", where, {"ok", "pending", "fail"}, "ok");
  office.fail_slide = bounded_integer(*doc, "failSlide", where, 0, 1000).value_or(0);
  office.findings = text(*doc, "findings", where, office.findings);
  // The optional is set only when the key exists, so an empty text stays distinct from an absent
  // one: layout_results then still reports a details value.
  if (member(*doc, "details")) office.details = text(*doc, "details", where, "");
  if (member(*doc, "script")) office.script = text(*doc, "script", where, "");
  office.report = one_of(*doc, "report", where, {"pass", "revise", "blocked"}, "pass");
  if (const auto* narrative = member(*doc, "narrative")) {
    if (!narrative->is_array()) bad_key(where + ".narrative", "a list of findings");
    office.narrative = *narrative;
  }
  office.preview_mismatches = bounded_integer(*doc, "previewMismatches", where, 0, 100).value_or(0);
  office.stale_updates = bounded_integer(*doc, "staleUpdates", where, 0, 100).value_or(0);
  // The presence of the object turns the feature on, so even an empty one makes finished turns
  // write a deck titled "Turn deck".
  if (const auto* turn = member(*doc, "turnCreates")) {
    if (!turn->is_object()) bad_key(where + ".turnCreates", "an object");
    TurnDeckScript deck;
    deck.title = text(*turn, "title", where + ".turnCreates", deck.title);
    deck.announce = flag(*turn, "announce", where + ".turnCreates");
    office.turn_creates = deck;
  }
  return office;
}

}  // namespace tavo::fake_engine
