/*
 * Turns the scenario document into an RpcScenario, checking types as it reads so that a mistake
 * stops the load and not a later call. `load_rpc_scenario` takes the top-level keys one after
 * another; a missing key leaves the struct's default in place, and a mistyped one throws through
 * `bad_key`. The helpers for method scripts and notification lists hand down the path read so far
 * in `where`, so the message names the exact spot.
 */
#include "rpc_scenario.hpp"

#include "conversation_turns.hpp"

#include <stdexcept>

#include "rpc_errors.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

[[noreturn]] void bad_key(const std::string& key, const char* expected) {
  throw std::runtime_error("scenario key \"" + key + "\" must be " + expected);
}

// Returns a pointer into `object`, valid only as long as that object is. A missing key gives a
// null pointer, while a key holding JSON null gives a real pointer to it; "runtimePlatform" relies
// on that difference.
const json* member(const json& object, const char* key) {
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

int delay(const json& object, const std::string& where) {
  const auto* value = member(object, "delayMs");
  if (!value) return 0;
  // The range is tested as `long long` before the value is narrowed to int. 3600000 passes;
  // 3600001, -1 and 2.0 are refused, the last because it is not stored as an integer.
  if (!value->is_number_integer() || value->get<long long>() < 0 || value->get<long long>() > 3'600'000) {
    bad_key(where + ".delayMs", "an integer from 0 to 3600000");
  }
  return value->get<int>();
}

bool flag(const json& object, const char* key, const std::string& where) {
  const auto* value = member(object, key);
  if (!value) return false;
  if (!value->is_boolean()) bad_key(where + "." + key, "true or false");
  return value->get<bool>();
}

std::vector<ScriptedNotification> notifications(const json& list, const std::string& where) {
  if (!list.is_array()) bad_key(where, "an array");
  std::vector<ScriptedNotification> out;
  for (std::size_t i = 0; i < list.size(); ++i) {
    // Zero-based position for error messages: a bad delay in the second item of a method's list is
    // reported as "methods.NAME.notify[1].delayMs".
    const std::string at = where + "[" + std::to_string(i) + "]";
    const json& item = list[i];
    if (!item.is_object() || !item.contains("method") || !item["method"].is_string()) {
      bad_key(at, "an object with a string \"method\"");
    }
    ScriptedNotification notification;
    notification.method = item["method"].get<std::string>();
    // Missing parameters become an empty object, which as a merge patch changes nothing.
    notification.params_patch = item.value("params", json::object());
    notification.delay_ms = delay(item, at);
    out.push_back(std::move(notification));
  }
  return out;
}

MethodScript method_script(const json& script, const std::string& where) {
  if (!script.is_object()) bad_key(where, "an object");
  MethodScript out;
  // Any JSON value is accepted. An explicit null gives an optional that holds null, which is not
  // the same as no scripted result.
  if (const auto* result = member(script, "result")) out.result = *result;
  if (const auto* error = member(script, "error")) {
    // A string is shorthand that `coded_error` expands to the error object; an object is kept as
    // written.
    if (error->is_string()) {
      out.error = coded_error(error->get<std::string>());
    } else if (error->is_object()) {
      out.error = *error;
    } else {
      bad_key(where + ".error", "a catalogue code or an error object");
    }
  }
  out.delay_ms = delay(script, where);
  out.no_answer = flag(script, "noAnswer", where);
  out.close = flag(script, "close", where);
  out.answer_after_next = flag(script, "answerAfterNext", where);
  out.perform = flag(script, "perform", where);
  if (const auto* times = member(script, "times")) {
    if (!times->is_number_integer() || times->get<long long>() < 0 || times->get<long long>() > 1'000'000) {
      bad_key(where + ".times", "an integer from 0 to 1000000");
    }
    out.times = times->get<int>();
  }
  if (const auto* raw = member(script, "rawFrame")) {
    if (!raw->is_string()) bad_key(where + ".rawFrame", "a string");
    out.raw_frame = raw->get<std::string>();
  }
  if (const auto* notify = member(script, "notify")) out.notify = notifications(*notify, where + ".notify");
  return out;
}

}  // namespace

RpcScenario load_rpc_scenario(const json& doc) {
  RpcScenario scenario;
  if (const auto* capabilities = member(doc, "capabilities")) {
    if (!capabilities->is_array()) bad_key("capabilities", "an array of strings");
    // The scenario's list replaces the defaults and does not add to them, so an empty array
    // announces nothing.
    scenario.capabilities.clear();
    for (const auto& capability : *capabilities) {
      if (!capability.is_string()) bad_key("capabilities", "an array of strings");
      scenario.capabilities.push_back(capability.get<std::string>());
    }
  }
  if (const auto* platform = member(doc, "runtimePlatform")) {
    // An explicit null empties the optional and so removes the field from the `initialize` answer;
    // leaving the key out keeps the default. Other values are passed on without a type check.
    scenario.runtime_platform = platform->is_null() ? std::nullopt : std::optional<json>(*platform);
  }
  if (const auto* methods = member(doc, "methods")) {
    if (!methods->is_object()) bad_key("methods", "an object");
    // Method names are taken as written; only the scripts under them are checked.
    for (const auto& [name, script] : methods->items()) {
      scenario.methods[name] = method_script(script, "methods." + name);
    }
  }
  if (const auto* notify = member(doc, "notifyAfterOpen")) {
    scenario.notify_after_open = notifications(*notify, "notifyAfterOpen");
  }
  if (const auto* paths = member(doc, "mediaPaths")) {
    if (!paths->is_object()) bad_key("mediaPaths", "an object of descriptions");
    for (const auto& [path, description] : paths->items()) {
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
      // The type test must come first, because `get<std::string>` on another type throws the
      // library's own error without naming the key. The order of the names is kept, as is a name
      // listed twice.
      if (!name.is_string() || !is_turn_script(name.get<std::string>()))
        bad_key("turns", "an array of turn script names");
      scenario.turns.push_back(name.get<std::string>());
    }
  }
  if (const auto* spaces = member(doc, "spaces")) {
    if (!spaces->is_object()) bad_key("spaces", "an object of Workspace set-ups by label");
    for (const auto& [label, setup] : spaces->items()) {
      // Each field is optional but must have the right type when present. `contains` has to guard
      // every lookup: `[]` on a const object must not be used with a key that is absent.
      const bool ok = setup.is_object() && (!setup.contains("role") || setup["role"].is_string()) &&
                      (!setup.contains("connectionFlags") || setup["connectionFlags"].is_object()) &&
                      (!setup.contains("connections") || setup["connections"].is_array());
      if (!ok) bad_key("spaces." + label, "an object with role, connectionFlags and connections");
      scenario.space_setup[label] = setup;
    }
  }
  return scenario;
}

}  // namespace tavo::fake_engine
