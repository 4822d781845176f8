// The chat-bot gateways "weixin" and "feishu": status, start and stop, the
// Feishu app credential and sender approval, and the WeChat QR login that
// walks through the phases the scenario lists, one per status call.
#include <regex>

#include "jsonrpc/rpc_params.hpp"
#include "legacy/connections_scenario.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

constexpr long long kLoginLifetimeMs = 5 * 60 * 1000;

// Returns the stored record itself, so the changes made by the methods below show up in later
// lists.
json& gateway(LegacyEngine& engine, const json& params) {
  auto& gateways = connections_of(engine).gateways;
  const auto found = gateways.find(string_param(params, "platform"));
  if (found == gateways.end()) fail(-32602, "unknown gateway platform");
  return found->second;
}

json& feishu(LegacyEngine& engine, const json& params) {
  // The platform is checked before the lookup, so "weixin" gets this more exact message instead of
  // passing as a known gateway.
  if (string_param(params, "platform") != "feishu") fail(-32602, "only the feishu gateway takes this");
  return gateway(engine, params);
}

json answer(const json& record) { return {{"gateway", record}}; }

json list(const LegacyCall& call) {
  json gateways = json::array();
  for (const auto& [platform, record] : connections_of(call.engine).gateways) gateways.push_back(record);
  return {{"gateways", gateways}};
}

json start(const LegacyCall& call) {
  auto& record = gateway(call.engine, call.params);
  // The configuration becomes ready by saving Feishu credentials or by a confirmed WeChat login;
  // both lead to this check.
  if (record.value("configuration", "") != "ready") fail(-32010, "gateway credentials are not ready");
  record["running"] = true;
  record["runtimeState"] = "connected";
  record["managedByServe"] = true;
  record["pid"] = 43'210;
  record["lastConnectedAt"] = now_ms();
  // A new start clears the error of an earlier run, so the record does not show connected and
  // failed together.
  record.erase("lastErrorCode");
  return answer(record);
}

// Stopping a stopped gateway is allowed and gives the same record. The configuration is left
// alone, so it can be started again at once.
json stop(const LegacyCall& call) {
  auto& record = gateway(call.engine, call.params);
  record["running"] = false;
  record["runtimeState"] = "stopped";
  record["managedByServe"] = false;
  record.erase("pid");
  return answer(record);
}

json test(const LegacyCall& call) {
  const auto& record = gateway(call.engine, call.params);
  // No connection is tried: the result just repeats whether the gateway is running.
  return {{"platform", record["platform"]}, {"ok", record.value("running", false)}};
}

json approve(const LegacyCall& call) {
  auto& record = feishu(call.engine, call.params);
  const auto request = string_param(call.params, "requestId");
  // With nothing pending this is an empty object whose id reads as "", so approving the same
  // request a second time is refused as expired.
  const auto pending = record.value("pendingAuthorization", json::object());
  if (pending.value("id", "") != request) fail(-32004, "pairing request expired");
  record.erase("pendingAuthorization");
  record["directMessageAccess"] = "ready";
  return answer(record);
}

json save_credentials(const LegacyCall& call) {
  auto& record = feishu(call.engine, call.params);
  // After "cli_" come 4 to 123 letters, digits, underscores or hyphens: "cli_ab12" passes and
  // "cli_ab" is too short.
  static const std::regex app_id("^cli_[A-Za-z0-9_-]{4,123}$");
  // Accepts 8 to 512 printable ASCII characters; the range from "!" to "~" leaves out the space.
  static const std::regex secret("^[!-~]{8,512}$");
  const auto domain = string_param(call.params, "domain");
  // All three values are checked before the record is touched, so a refused save changes nothing.
  if (!std::regex_match(string_param(call.params, "appId"), app_id) ||
      !std::regex_match(string_param(call.params, "appSecret"), secret) || (domain != "feishu" && domain != "lark"))
    refuse_params();
  const auto source = record.value("credentialSource", "");
  // A credential that comes from the environment or the process cannot be replaced by a stored
  // one.
  if (source == "environment" || source == "process-only") fail(-32003, "credential is held outside Tavo");
  // The secret itself is never kept by the stand-in, nor returned.
  record["configured"] = true;
  record["configuration"] = "ready";
  record["credentialSource"] = "stored";
  record["domain"] = domain;
  return answer(record);
}

json remove_credentials(const LegacyCall& call) {
  auto& record = feishu(call.engine, call.params);
  // Removal applies only to what save_credentials stored; a second removal finds no source and is
  // refused.
  if (record.value("credentialSource", "") != "stored") fail(-32004, "no stored credential");
  record.erase("credentialSource");
  record["configured"] = false;
  record["configuration"] = "missing";
  // A gateway cannot go on without its credential, so removing it also stops the gateway.
  record["running"] = false;
  record["runtimeState"] = "stopped";
  return answer(record);
}

// Phases that end a login. Neither a status call nor a cancel moves a login out of one of these.
bool final_phase(const std::string& phase) {
  return phase == "confirmed" || phase == "cancelled" || phase == "timed-out" || phase == "failed";
}

json login_start(const LegacyCall& call) {
  if (string_param(call.params, "platform") != "weixin") fail(-32602, "only weixin logs in by QR code");
  auto& state = connections_of(call.engine);
  // There is one login at a time: a new start replaces the old one, and the raised count gives it
  // a new id, so polls for the old id answer "login not found".
  const auto id = "login-" + std::to_string(++state.login_count);
  // The step must go back to 0 together with the new login, or its first status call would
  // continue from the previous login's place.
  state.login_step = 0;
  state.login = {{"id", id},
                 {"phase", connections_phases(call.engine).front()},
                 {"qrPayload", "https://login.weixin.invalid/qr?session=" + id},
                 {"qrRevision", 1},
                 {"deadlineAt", now_ms() + kLoginLifetimeMs}};
  return {{"login", state.login}};
}

json& current_login(LegacyEngine& engine, const json& params) {
  // The value is not compared; it is read only because the parameter is required.
  string_param(params, "platform");
  auto& login = connections_of(engine).login;
  // The login can be null when none has been started, so that is tested before its id is read.
  if (login.is_null() || login["id"] != string_param(params, "id")) fail(-32004, "login not found");
  return login;
}

// Leaves the record as a saved credential would, so `start` accepts it. The gateway is not started
// by this.
void link_weixin(LegacyEngine& engine) {
  auto& record = connections_of(engine).gateways["weixin"];
  record["configured"] = true;
  record["configuration"] = "ready";
  record["credentialSource"] = "stored";
  record.erase("lastErrorCode");
}

json login_status(const LegacyCall& call) {
  auto& login = current_login(call.engine, call.params);
  auto& state = connections_of(call.engine);
  const auto phases = connections_phases(call.engine);
  // The first phase is reported by login_start and each status call moves one further. With three
  // phases the second poll reaches the last one, and later polls repeat it.
  if (!final_phase(login["phase"]) && state.login_step + 1 < phases.size()) {
    const auto& phase = phases[++state.login_step];
    login["phase"] = phase;
    if (phase == "failed") login["errorCode"] = "network";
    // A confirmed login is final and is not advanced again, so linking happens at most once per
    // login.
    if (phase == "confirmed") link_weixin(call.engine);
  }
  return {{"login", login}};
}

json login_cancel(const LegacyCall& call) {
  auto& login = current_login(call.engine, call.params);
  // Cancelling a finished login is no error; it returns the phase it ended in.
  if (!final_phase(login["phase"])) login["phase"] = "cancelled";
  return {{"login", login}};
}

}  // namespace

void add_gateway_methods(LegacyMethodTable& table) {
  table["settings.gateways.list"] = list;
  table["settings.gateways.start"] = start;
  table["settings.gateways.stop"] = stop;
  table["settings.gateways.test"] = test;
  table["settings.gateways.authorization.approve"] = approve;
  table["settings.gateways.credentials.save"] = save_credentials;
  table["settings.gateways.credentials.remove"] = remove_credentials;
  table["settings.gateways.login.start"] = login_start;
  table["settings.gateways.login.status"] = login_status;
  table["settings.gateways.login.cancel"] = login_cancel;
}

}  // namespace tavo::fake_engine
