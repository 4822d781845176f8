/*
 * Turns a scenario file into a Scenario: the shared keys are type-checked and copied into fields,
 * and the whole document is kept beside them. The integer and boolean helpers return nothing for
 * an absent key, which lets load_scenario pick a default or leave the field unset. Ranges are
 * checked last, after the fields are filled.
 */
#include "base/scenario.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "base/scenario_keys.hpp"

namespace tavo::fake_engine {
namespace {

std::optional<int> integer(const nlohmann::json& doc, const char* key) {
  // A key that is present but null still yields a pointer, so it fails as a wrong type instead of
  // counting as absent.
  const auto* value = member(doc, key);
  if (!value) return std::nullopt;
  if (!value->is_number_integer()) bad_key(key, "an integer");
  return value->get<int>();
}

std::optional<bool> boolean(const nlohmann::json& doc, const char* key) {
  const auto* value = member(doc, key);
  if (!value) return std::nullopt;
  if (!value->is_boolean()) bad_key(key, "true or false");
  return value->get<bool>();
}

}  // namespace

Scenario load_scenario(const std::filesystem::path& file) {
  Scenario scenario;
  // Set before the file is opened, so the defaults returned for a missing file carry the directory
  // too.
  scenario.directory = file.parent_path();
  std::ifstream in(file, std::ios::binary);
  if (!in) return scenario;
  std::stringstream text;
  text << in.rdbuf();
  const auto doc = nlohmann::json::parse(text.str(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) throw std::runtime_error(file.string() + " is not a JSON object");

  scenario.record_delay_ms = integer(doc, "recordDelayMs").value_or(0);
  scenario.write_record = boolean(doc, "writeRecord").value_or(true);
  scenario.exit_immediately = integer(doc, "exitImmediately");
  scenario.exit_after_ms = integer(doc, "exitAfterMs");
  if (const auto* pid = member(doc, "recordPid")) {
    if (!pid->is_number_integer()) bad_key("recordPid", "an integer");
    // Kept as JSON and not narrowed to int, so a number outside int's range survives unchanged.
    scenario.record_pid = *pid;
  }
  if (const auto* token = member(doc, "recordToken")) {
    if (!token->is_string()) bad_key("recordToken", "a string");
    scenario.record_token = token->get<std::string>();
  }
  if (const auto* port = member(doc, "recordPort")) scenario.record_port = *port;
  if (const auto* extra = member(doc, "recordExtra")) {
    if (!extra->is_object()) bad_key("recordExtra", "an object");
    scenario.record_extra = *extra;
  }
  scenario.ignore_sigterm = boolean(doc, "ignoreSigterm").value_or(false);
  scenario.rewrite_record_on_stop = boolean(doc, "rewriteRecordOnStop").value_or(false);
  scenario.log_lines = integer(doc, "logLines").value_or(0);
  // The default is octal, but JSON numbers are decimal: a scenario that wants mode 0644 has to say
  // 420.
  scenario.record_mode = integer(doc, "recordMode").value_or(0600);
  scenario.document = doc;
  if (scenario.record_delay_ms < 0) bad_key("recordDelayMs", "zero or more");
  if (scenario.log_lines < 0) bad_key("logLines", "zero or more");
  if (scenario.exit_after_ms && *scenario.exit_after_ms < 0) bad_key("exitAfterMs", "zero or more");
  return scenario;
}

}  // namespace tavo::fake_engine
