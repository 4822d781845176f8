/*
 * Answers the `workspace.runtime.*` calls from state kept in a FakeSpace. Installing takes several
 * calls: `propose` stores an id, `approve` uses it up and starts a timer, and the timer moves the
 * operation from "downloading" to "registered" unless `cancel` changed it first. Proposals,
 * operations and the detection record live in `space.runtimes`; model state and options are
 * reached through the functions of runtime_options.hpp. Handlers check their parameters before
 * they write, and announce the change after the write.
 */
#include "workspace/runtimes.hpp"

#include <glib.h>

#include <cmath>
#include <set>

#include "base/main_loop_timer.hpp"
#include "base/random_ids.hpp"
#include "workspace/method_params.hpp"
#include "workspace/runtime_options.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

const json kModels = json::array({
    {{"id", "gpt-large"},
     {"label", "Large"},
     {"supportedReasoningEfforts", {"low", "medium", "high"}},
     {"defaultReasoningEffort", "medium"}},
    {{"id", "gpt-small"}, {"label", "Small"}},
});

// Time between approval and installation. While it runs, `cancel` still works and `propose` is
// refused.
constexpr int kDownloadMs = 1500;

// This list is separate from the options a Workspace offers, so an id can pass here and still have
// no option. Callers therefore test `runtime_option` for null.
std::string runtime_param(const MethodCall& call) {
  static const std::set<std::string> known = {"codex",  "pi",   "claude",  "opencode", "agy",
                                              "gemini", "kimi", "copilot", "cursor",   "grok"};
  const std::string id = string_param(call, "runtimeId");
  if (!known.count(id)) refuse("agent_runtime_unavailable");
  return id;
}

// Whole milliseconds since the epoch: GLib counts microseconds, so 1700000000123456 becomes
// 1700000000123.
double now_ms() { return std::floor(static_cast<double>(g_get_real_time()) / 1000.0); }

json& runtime_state(FakeSpace& space, const std::string& id) { return runtime_model_state(space, id); }

// Open proposals, as proposal id to runtime id. The object is created on first use, so callers can
// look up and erase without testing for it.
json& proposals(FakeSpace& space) {
  if (!space.runtimes.contains("proposals")) space.runtimes["proposals"] = json::object();
  return space.runtimes["proposals"];
}

// Accepts two values and refuses the rest as bad parameters. `approve` calls it for the check
// alone.
std::string login_source(const MethodCall& call) {
  const std::string source = string_param(call, "loginSource");
  if (source != "host" && source != "isolated") refuse("parameters_invalid", kInvalidParams);
  return source;
}

// Call this after the last write, so that whoever reacts to the announcement reads the new state.
// The null it returns is the whole answer of most writes here.
json changed(const MethodCall& call, const FakeSpace& space) {
  call.engine.announce_change(space.workspace_id);
  return nullptr;
}

// Detection has no running phase: the record is written already completed, with nothing left
// incomplete.
json detect(const MethodCall& call) {
  FakeSpace& space = current_space(call);
  space.runtimes["detected"] = true;
  space.runtimes["detection"] = {{"completedAt", now_ms()}, {"running", false}, {"incomplete", json::array()}};
  return changed(call, space);
}

// Only codex has instructions; other ids are refused, even those `runtime_param` knows.
json login_instructions(const MethodCall& call) {
  current_space(call);
  if (string_param(call, "runtimeId") != "codex") refuse("runtime_unavailable");
  return {{"runtimeId", "codex"}, {"shell", "posix"}, {"command", "codex login"}};
}

// Confirms an engine file already on the machine. The model state is written even when the
// Workspace has no option for the runtime; the option is updated only when there is one.
json register_local(const MethodCall& call) {
  FakeSpace& space = current_space(call);
  const std::string id = runtime_param(call);
  require_approved(call);
  const std::string source = login_source(call);
  const std::string fingerprint = string_param(call, "fingerprint");
  json* option = runtime_option(space, id);
  // The caller must name the file the option now describes, so a file that changed after the user
  // saw it is not confirmed. An option without a fingerprint matches only an empty one.
  if (option && option->value("fingerprint", "") != fingerprint) refuse("runtime_confirmation_invalid");
  if (option && id == "agy" && source != "isolated") refuse("runtime_login_source_invalid");
  runtime_state(space, id)["loginSource"] = source;
  runtime_state(space, id)["fingerprint"] = fingerprint;
  // Holds the fingerprint and not a flag, so a different file later does not count as confirmed.
  runtime_state(space, id)["confirmed"] = fingerprint;
  if (option) {
    (*option)["registered"] = true;
    (*option)["loginSource"] = source;
    (*option)["use"] = "ready";
  }
  return changed(call, space);
}

// The same models are listed for each runtime; the revision and the selection are the runtime's
// own. `select_model` checks that revision.
json list_models(const MethodCall& call) {
  FakeSpace& space = current_space(call);
  const std::string id = runtime_param(call);
  const json& state = runtime_state(space, id);
  return {{"runtimeId", id},
          {"source", "documented"},
          {"revision", state["revision"]},
          {"models", kModels},
          {"selectedModelId", state["modelId"]},
          {"selectedEffort", state["effort"]}};
}

json select_model(const MethodCall& call) {
  FakeSpace& space = current_space(call);
  json& state = runtime_state(space, runtime_param(call));
  // Must come before the writes: the selection was made on a revision the caller read, and each
  // accepted selection raises it by one.
  check_revision(call, state["revision"].get<long long>());
  state["modelId"] = string_param(call, "modelId");
  // A call without "effort" stores null and so drops the earlier choice.
  state["effort"] = call.params.value("effort", json());
  state["revision"] = state["revision"].get<int>() + 1;
  return changed(call, space);
}

// Unconfirmed engines list the official models; a confirmed one reports its own.
json form_options(const MethodCall& call) {
  FakeSpace& space = current_space(call);
  const std::string id = runtime_param(call);
  const json& state = runtime_state(space, id);
  json shared = json::array();
  for (const auto& colleague : space.colleagues) {
    // Lists who else is affected by a change to this runtime. The colleague being edited is left
    // out; without an "agentId" nobody is.
    if (colleague.runtime_id == id && colleague.agent_id != call.params.value("agentId", "")) {
      shared.push_back({{"agentId", colleague.agent_id}, {"displayName", colleague.display_name}});
    }
  }
  // The engine file's fields are the base of the answer, and the fields below are merged over
  // them. "use" decides the models: "ready" gives "live", "unavailable" gives "none" with an empty
  // list, and other values give "official".
  json answer = engine_file(space, id);
  const std::string use = answer["use"];
  answer.update({
      {"runtimeId", id},
      {"defaultModelId", "gpt-large"},
      {"modelSource", use == "ready"         ? "live"
                      : use == "unavailable" ? "none"
                                             : "official"},
      {"effortSupported", true},
      {"revision", state["revision"]},
      {"models", use == "unavailable" ? json::array() : kModels},
      {"selected", {{"modelId", state["modelId"]}, {"effort", state["effort"]}}},
      {"sharedWith", shared},
  });
  return answer;
}

// Stores the proposal and describes it; nothing is installed until `approve` gets its id.
json propose(const MethodCall& call) {
  FakeSpace& space = current_space(call);
  const std::string id = runtime_param(call);
  // One download at a time for the whole Workspace, whichever runtime it is for.
  for (const auto& operation : space.runtimes.value("operations", json::array())) {
    if (operation.value("state", "") == "downloading") refuse("runtime_operation_invalid");
  }
  const std::string proposal = random_uuid();
  proposals(space)[proposal] = id;
  const json* option = runtime_option(space, id);
  return {
      {"id", proposal},
      {"runtimeId", id},
      {"label", option ? option->value("label", id) : id},
      {"version", "2.1.0"},
      {"origin", "https://registry.example.test"},
      {"target", {{"platform", "linux"}, {"arch", "x86_64"}}},
      {"maxBytes", 52428800},
      {"sha256", std::string(64, 'a')},
      {"summary", "Install " + id + " for this Workspace"},
  };
}

// A download runs for a moment, then the runtime is installed and enabled.
void finish_download(WorkspaceEngine& engine, const std::string& workspace_id, const std::string& operation_id) {
  // Looked up again by id, because the Workspace may be gone when the timer fires.
  FakeSpace* space = engine.workspace.space(workspace_id);
  if (!space) return;
  for (auto& operation : space->runtimes["operations"]) {
    // A cancelled operation no longer says "downloading", so its timer changes nothing.
    if (operation.value("id", "") != operation_id || operation.value("state", "") != "downloading") continue;
    operation["state"] = "registered";
    const std::string id = operation.value("runtimeId", "");
    if (json* option = runtime_option(*space, id)) {
      (*option)["state"] = "detected";
      (*option)["registered"] = true;
      (*option)["version"] = "2.1.0";
      (*option)["use"] = "ready";
      (*option)["fingerprint"] = "fp-" + id + "-2.1.0";
      // Approved with its download, so the colleague panel runs it at once.
      runtime_model_state(*space, id)["confirmed"] = (*option)["fingerprint"];
    }
    engine.announce_change(workspace_id);
  }
}

// Settles a proposal once: it is erased whether the user approves or declines, so a second call
// with its id is refused. A refusal before the erase leaves it open.
json approve(const MethodCall& call) {
  FakeSpace& space = current_space(call);
  const std::string proposal = string_param(call, "proposalId");
  login_source(call);
  const bool approved = bool_param(call, "approved");
  json& open = proposals(space);
  if (!open.contains(proposal)) refuse("proposal_unavailable");
  const std::string id = open[proposal].get<std::string>();
  if (id == "agy" && string_param(call, "loginSource") != "isolated") refuse("runtime_login_source_invalid");
  open.erase(proposal);
  if (approved) {
    runtime_state(space, id)["installed"] = true;
    const std::string operation = "op-" + random_uuid().substr(0, 8);
    space.runtimes["operations"].push_back({{"id", operation}, {"runtimeId", id}, {"state", "downloading"}});
    if (json* option = runtime_option(space, id)) (*option)["loginSource"] = string_param(call, "loginSource");
    // The callback outlives this call, so it copies the ids and holds no reference to the space.
    // The engine is held by address and must outlive the timer.
    run_after(kDownloadMs, [engine = &call.engine, workspace = space.workspace_id, operation] {
      finish_download(*engine, workspace, operation);
    });
  }
  return changed(call, space);
}

// The id may name a proposal or an operation, so both are tried. An unknown id changes nothing and
// is still answered normally.
json cancel(const MethodCall& call) {
  FakeSpace& space = current_space(call);
  const std::string id = string_param(call, "operationId");
  proposals(space).erase(id);
  for (auto& operation : space.runtimes["operations"]) {
    if (operation.value("id", "") == id && operation.value("state", "") == "downloading")
      operation["state"] = "cancelled";
  }
  return changed(call, space);
}

json proxy_record(const FakeSpace& space) {
  return {
      {"workspaceId", space.workspace_id}, {"resourceGeneration", space.resource_generation},
      {"revision", space.proxy_revision},  {"readOnly", space.role != "owner" && space.role != "admin"},
      {"proxyUrl", space.proxy_url},
  };
}

json proxy_get(const MethodCall& call) { return proxy_record(current_space(call)); }

// A null "proxyUrl" clears the proxy, while a missing one is refused. The prefix test is
// case-sensitive and also turns away an empty string.
json proxy_set(const MethodCall& call) {
  FakeSpace& space = current_space(call);
  check_revision(call, space.proxy_revision);
  const auto url = call.params.find("proxyUrl");
  if (url == call.params.end() || !(url->is_null() || url->is_string())) refuse("parameters_invalid", kInvalidParams);
  const bool http = url->is_string() && (url->get<std::string>().rfind("http://", 0) == 0 ||
                                         url->get<std::string>().rfind("https://", 0) == 0);
  if (url->is_string() && !http) refuse("proxy_invalid");
  space.proxy_url = *url;
  space.proxy_revision += 1;
  // The null is dropped here: the caller gets the record with its new revision, ready for the next
  // write.
  changed(call, space);
  return proxy_record(space);
}

}  // namespace

void add_runtime_methods(std::map<std::string, MethodEntry>& table) {
  table.insert({
      {"workspace.runtime.detect", {"", detect}},
      {"workspace.runtime.loginInstructions", {"", login_instructions}},
      {"workspace.runtime.registerLocal", {"", register_local}},
      {"workspace.runtime.listModels", {"", list_models}},
      {"workspace.runtime.selectModel", {"", select_model}},
      {"workspace.runtime.formOptions", {"workspace.runtime-form.v1", form_options}},
      {"workspace.runtime.propose", {"", propose}},
      {"workspace.runtime.approve", {"", approve}},
      {"workspace.runtime.cancel", {"", cancel}},
      {"workspace.runtime.proxy.get", {"", proxy_get}},
      {"workspace.runtime.proxy.set", {"", proxy_set}},
  });
}

}  // namespace tavo::fake_engine
