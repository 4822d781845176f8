/*
 * Turns the scenario's "methods" and "notifyAfterOpen" keys into RpcScripts, checking types and
 * ranges on the way. The helpers are handed the path of the value they read and extend it as they
 * descend, so bad_key can name the exact spot. Nothing is run here: the result only describes what
 * to send and when. The first bad value throws, so a caller gets a whole set of scripts or none.
 */
#include "jsonrpc/method_scripts.hpp"

#include "base/scenario_keys.hpp"
#include "jsonrpc/rpc_errors.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

int delay(const json& object, const std::string& where) {
  const auto* value = member(object, "delayMs");
  if (!value) return 0;
  // Compared as long long before narrowing to int, so 5000000000 is refused instead of being cut
  // down to a value that looks valid. The upper bound is one hour.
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
    // The second entry of the list at "methods.ping.notify" is reported as
    // "methods.ping.notify[1]".
    const std::string at = where + "[" + std::to_string(i) + "]";
    const json& item = list[i];
    if (!item.is_object() || !item.contains("method") || !item["method"].is_string()) {
      bad_key(at, "an object with a string \"method\"");
    }
    ScriptedNotification notification;
    notification.method = item["method"].get<std::string>();
    // Absent params become an empty object, which as a merge patch changes nothing.
    notification.params_patch = item.value("params", json::object());
    notification.delay_ms = delay(item, at);
    out.push_back(std::move(notification));
  }
  return out;
}

MethodScript method_script(const json& script, const std::string& where) {
  if (!script.is_object()) bad_key(where, "an object");
  MethodScript out;
  // A result can be any JSON value, so there is no type to check.
  if (const auto* result = member(script, "result")) out.result = *result;
  if (const auto* error = member(script, "error")) {
    if (error->is_string()) {
      // A bare code is expanded with coded_error's defaults: rpc code -32000 and the code itself
      // as the message. An error object is taken as it stands.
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
    // Without "times" the field keeps its 0.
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

RpcScripts load_rpc_scripts(const json& doc) {
  RpcScripts scripts;
  if (const auto* methods = member(doc, "methods")) {
    if (!methods->is_object()) bad_key("methods", "an object");
    for (const auto& [name, script] : methods->items()) {
      // The name is stored as given; whether such a method exists is not checked here.
      scripts.methods[name] = method_script(script, "methods." + name);
    }
  }
  if (const auto* notify = member(doc, "notifyAfterOpen")) {
    scripts.notify_after_open = notifications(*notify, "notifyAfterOpen");
  }
  return scripts;
}

}  // namespace tavo::fake_engine
