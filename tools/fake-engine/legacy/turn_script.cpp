/*
 * Turns the scenario's `legacy.turn` object into a `TurnScript`, checking the shape of the values
 * it reads and reporting a bad one through `bad_key` with its path. An absent `intervalMs` or
 * `reason` keeps the struct's default.
 */
#include "legacy/turn_script.hpp"

#include "base/scenario_keys.hpp"

namespace tavo::fake_engine {

using nlohmann::json;

TurnScript load_turn_script(const json& doc) {
  const std::string where = "legacy.turn";
  if (!doc.is_object()) bad_key(where, "an object");
  TurnScript turn;
  if (const auto* events = member(doc, "events")) {
    const char* shape = "an array of {\"method\", \"params\"}";
    if (!events->is_array()) bad_key(where + ".events", shape);
    for (const auto& event : *events) {
      const auto* method = event.is_object() ? member(event, "method") : nullptr;
      const auto* params = event.is_object() ? member(event, "params") : nullptr;
      // `params` may be left out but `method` may not: the turn runner reads `method` as a string
      // without checking it again.
      if (!method || !method->is_string() || (params && !params->is_object())) bad_key(where + ".events", shape);
    }
    turn.events = *events;
  }
  turn.interval_ms = bounded_integer(doc, "intervalMs", where, 0, 600'000).value_or(turn.interval_ms);
  turn.hold = flag(doc, "hold", where);
  if (const auto* end = member(doc, "end")) {
    if (!end->is_object()) bad_key(where + ".end", "an object");
    turn.end_patch = *end;
  }
  if (const auto* answer = member(doc, "whileRunning")) {
    // Comparing the raw JSON value refuses a non-string as well, so the `get` below meets one of
    // the three texts.
    if (*answer != "busy" && *answer != "steered" && *answer != "not_submitted") {
      bad_key(where + ".whileRunning", "\"busy\", \"steered\" or \"not_submitted\"");
    }
    turn.while_running = answer->get<std::string>();
  }
  if (const auto* reason = member(doc, "reason")) {
    if (!reason->is_string()) bad_key(where + ".reason", "a string");
    turn.reason = reason->get<std::string>();
  }
  if (const auto* report = member(doc, "reportActiveTurn")) {
    if (!report->is_boolean()) bad_key(where + ".reportActiveTurn", "true or false");
    turn.report_active_turn = report->get<bool>();
  }
  return turn;
}

}  // namespace tavo::fake_engine
