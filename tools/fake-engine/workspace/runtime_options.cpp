/*
 * Models the engines installed on a machine as JSON kept in each space's runtimes. Seeding copies
 * the constant table into "options"; after that, the record, the choices and the installed checks
 * read the space, so marking an engine missing shows in each of them. Model settings live under
 * "models" in the same JSON and are created on first use. Whether an engine is ready to use is
 * worked out by comparing its option's fingerprint with the one last confirmed.
 */
#include "workspace/runtime_options.hpp"

#include <algorithm>
#include <iterator>

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

struct SampleRuntime {
  const char* id;
  const char* label;
  // Empty when this machine has no installation of it.
  const char* version;
  bool registered;
};

// The one table every answer about installed engines starts from. One of each
// kind the settings page shows: installed but not enabled, enabled, and
// installable only by hand; a scenario's "missingRuntimes" makes an installed
// one installable.
constexpr SampleRuntime kSampleRuntimes[] = {
    {"codex", "Codex", "0.98.0", false},
    {"claude", "Claude Code", "2.3.1", false},
    {"opencode", "OpenCode", "1.2.0", true},
    {"gemini", "Gemini CLI", "", false},
};

// pi has no row in the table above; runtime_choices and runtime_installed add it by hand.
constexpr const char* kPiVersion = "1.4.2";

json missing_option(const std::string& id, const std::string& label) {
  return {{"runtimeId", id}, {"label", label}, {"state", "not_installed"}, {"registered", false}};
}

// codex becomes "detected" with fingerprint "fp-codex-0.98.0"; opencode, being registered, also
// gets a login source and "ready"; gemini has no version and stays as missing_option built it.
json sample_option(const SampleRuntime& sample) {
  json entry = missing_option(sample.id, sample.label);
  const std::string version = sample.version;
  if (version.empty()) return entry;
  entry["state"] = "detected";
  entry["version"] = version;
  entry["fingerprint"] = "fp-" + std::string(sample.id) + "-" + version;
  entry["path"] = "/usr/local/bin/" + std::string(sample.id);
  if (sample.registered) {
    entry["registered"] = true;
    entry["loginSource"] = "host";
    entry["use"] = "ready";
  }
  return entry;
}

// Const or not as the Workspace is.
template <typename Space>
auto* find_option(Space& space, const std::string& runtime_id) {
  // Both returns must have the same pointer type for auto to work, const or not. The contains
  // check matters because [] on a const object needs the key to exist, and on a mutable one would
  // add it.
  decltype(&space.runtimes) none = nullptr;
  if (!space.runtimes.contains("options")) return none;
  for (auto& entry : space.runtimes["options"]) {
    if (entry.value("runtimeId", "") == runtime_id) return &entry;
  }
  return none;
}

// Accepts null, so the result of a failed find_option can be passed straight in.
bool detected(const json* entry) { return entry && entry->value("state", "") == "detected"; }

}  // namespace

// Replaces these three keys but leaves "models" alone. It has to run before mark_runtime_missing,
// whose edits it would overwrite.
void seed_runtimes(FakeSpace& space) {
  json options = json::array();
  for (const auto& sample : kSampleRuntimes) options.push_back(sample_option(sample));
  space.runtimes["options"] = options;
  space.runtimes["detection"] = {{"completedAt", nullptr}, {"running", false}, {"incomplete", json::array()}};
  space.runtimes["operations"] = json::array();
}

// Asks the constant table, not a space, so an engine marked missing still counts and "pi" does
// not.
bool is_sample_runtime(const std::string& runtime_id) {
  return std::any_of(std::begin(kSampleRuntimes), std::end(kSampleRuntimes),
                     [&](const SampleRuntime& sample) { return runtime_id == sample.id; });
}

void mark_runtime_missing(FakeSpace& space, const std::string& runtime_id) {
  // Rebuilding the entry drops version, path and fingerprint together while the label is kept. An
  // id with no entry changes nothing.
  if (json* entry = runtime_option(space, runtime_id))
    *entry = missing_option(runtime_id, entry->value("label", runtime_id));
}

// Leaves out "models". The defaults keep the answer's shape the same for a space that was not
// seeded.
json runtimes_record(const FakeSpace& space) {
  return {
      {"options", space.runtimes.value("options", json::array())},
      {"detection", space.runtimes.value("detection", json::object())},
      {"operations", space.runtimes.value("operations", json::array())},
  };
}

json runtime_choices(const FakeSpace& space) {
  json choices = json::array({{{"id", "pi"}, {"available", true}, {"version", kPiVersion}}});
  for (const auto& entry : space.runtimes.value("options", json::array())) {
    // An entry carries either a version or a reason, depending on whether it was detected.
    json choice = {{"id", entry.value("runtimeId", "")}, {"available", detected(&entry)}};
    if (detected(&entry))
      choice["version"] = entry.value("version", json());
    else
      choice["reason"] = "not_installed";
    choices.push_back(choice);
  }
  return choices;
}

bool runtime_installed(const FakeSpace& space, const std::string& runtime_id) {
  return runtime_id == "pi" || detected(find_option(space, runtime_id));
}

// Defaults are written only when the id has no state yet, so later changes survive repeated calls.
// The reference points into the space, so writes through it are kept.
json& runtime_model_state(FakeSpace& space, const std::string& id) {
  json& all = space.runtimes;
  if (!all.contains("models")) all["models"] = json::object();
  if (!all["models"].contains(id)) {
    all["models"][id] = {{"revision", 1}, {"modelId", nullptr}, {"effort", nullptr}};
    // Codex runs already; Claude was updated since it was last confirmed
    // with a separate sign-in; the others were never used here.
    if (id == "codex") all["models"][id]["confirmed"] = "fp-codex-0.98.0";
    if (id == "claude") {
      all["models"][id]["confirmed"] = "fp-claude-2.2.0";
      all["models"][id]["loginSource"] = "isolated";
    }
  }
  return all["models"][id];
}

json engine_file(FakeSpace& space, const std::string& id) {
  const json* entry = find_option(space, id);
  if (!detected(entry))
    return {{"use", "unavailable"},
            {"unavailableReason", "not_installed"},
            {"version", nullptr},
            {"path", nullptr},
            {"fingerprint", nullptr}};
  // Fetched only after the detected check, so a missing engine gets no state from here. Adding
  // "models" does not move the options array, so entry stays valid.
  const json& state = runtime_model_state(space, id);
  const std::string fingerprint = entry->value("fingerprint", "");
  const std::string confirmed = state.value("confirmed", "");
  // With the seeded values, codex matches its confirmed fingerprint and is "ready"; claude has
  // "fp-claude-2.3.1" against "fp-claude-2.2.0" and gets "confirm_update"; opencode has nothing
  // confirmed and gets "confirm_first_use".
  const std::string use = confirmed == fingerprint ? "ready"
                          : confirmed.empty()      ? "confirm_first_use"
                                                   : "confirm_update";
  return {
      {"use", use},
      {"version", entry->value("version", json())},
      {"path", entry->value("path", json())},
      {"fingerprint", fingerprint},
      {"loginSource", state.value("loginSource", "host")},
  };
}

json* runtime_option(FakeSpace& space, const std::string& runtime_id) { return find_option(space, runtime_id); }

}  // namespace tavo::fake_engine
