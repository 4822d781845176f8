// The phone companion: the account and relay status, the desktop sign-in and
// phone pairing invitations (each status call moves a scripted phone one
// step), and which local sessions are published to the phone.
#include "jsonrpc/rpc_params.hpp"
#include "legacy/connections_scenario.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

// Both lifetimes are in milliseconds, 300000 and 120000, to be added to now_ms().
constexpr long long kSignInLifetimeMs = 5 * 60 * 1000;
constexpr long long kPairingLifetimeMs = 2 * 60 * 1000;
const json kAccount = {{"displayName", "Mei Chen"}, {"region", "global"}};
const json kDesktop = {{"label", "Northwind workstation"},
                       {"platform", "linux"},
                       {"publicKeyThumbprint", "5d41402abc4b2a76b9719d911017c592ae1e2f5b0c3d4e6f7a8b9c0d1e2f3a4b"}};
const json kPhone = {{"label", "Mei's phone"},
                     {"platform", "android"},
                     {"publicKeyThumbprint", "0a1b2c3d4e5f60718293a4b5c6d7e8f90a1b2c3d4e5f60718293a4b59c4e2a7f"}};

// The expiry is in whole seconds, so callers divide their millisecond times by 1000. The parts are
// joined without any URL escaping, so kind and code must hold only characters that are legal in a
// link.
std::string deep_link(const std::string& kind, const std::string& code, long long expires_seconds) {
  return "tavo://" + kind + "?v=1&region=global&code=" + code + "&expires=" + std::to_string(expires_seconds);
}

json status(const LegacyCall& call) {
  const auto& state = connections_of(call.engine);
  json relay = {{"connectionState", "online"}};
  // Sign-in is tested first, so "not_signed_in" is the reason given whatever the phone count;
  // "no_paired_device" can appear only after sign-in.
  if (!state.signed_in)
    relay = {{"connectionState", "waiting"}, {"reason", "not_signed_in"}};
  else if (state.paired_phones == 0)
    relay = {{"connectionState", "waiting"}, {"reason", "no_paired_device"}};
  return {{"signedIn", state.signed_in},
          {"account", state.signed_in ? kAccount : json(nullptr)},
          {"accountSession", state.signed_in ? "active" : "none"},
          {"pairedMobileDevices", state.paired_phones},
          {"relay", relay}};
}

// Starts a new sign-in invitation, replacing an earlier one and setting its poll count back to
// zero. The code is the same each time, so the challengeId is what tells two invitations apart.
json authorization_create(const LegacyCall& call) {
  auto& state = connections_of(call.engine);
  if (state.signed_in) fail(-32009, "this desktop is already signed in");
  const auto expires = now_ms() + kSignInLifetimeMs;
  const std::string code = "TAVO_AUTH_Hq7Lm2Vx9Rt4Nc8Kp3Wz6Ys1";
  state.authorization_polls = 0;
  state.authorization = {{"protocolVersion", 1},
                         {"accountRegion", "global"},
                         {"challengeId", "auth-" + std::to_string(++state.invitation_count)},
                         {"authorizationCode", code},
                         {"expiresAt", expires},
                         {"signedIn", false},
                         {"state", "pending"},
                         {"desktop", kDesktop},
                         {"qrPayload", deep_link("authorize-desktop", code, expires / 1000)}};
  return state.authorization;
}

// Answers one of three states: "consumed" once signed in, whether or not an invitation exists,
// "missing" when none was created, otherwise "pending". A pending call also counts as one poll and
// can itself complete the sign-in.
json authorization_status(const LegacyCall& call) {
  auto& state = connections_of(call.engine);
  const auto& invitation = state.authorization;
  if (state.signed_in) {
    return {{"protocolVersion", 1}, {"signedIn", true},     {"state", "consumed"}, {"challengeId", nullptr},
            {"desktop", nullptr},   {"expiresAt", nullptr}, {"account", kAccount}};
  }
  if (invitation.is_null()) {
    return {{"protocolVersion", 1}, {"signedIn", false},    {"state", "missing"}, {"challengeId", nullptr},
            {"desktop", nullptr},   {"expiresAt", nullptr}, {"account", nullptr}};
  }
  // With the default of 2, the first poll answers "pending" and the second signs in. The phone
  // that scanned counts as paired, so paired_phones becomes 1.
  if (++state.authorization_polls >= connections_count(call.engine, "scanAfter", 2)) {
    state.signed_in = true;
    state.paired_phones = 1;
    // signed_in is now true, so this call takes the first branch and the recursion ends after one
    // step.
    return authorization_status(call);
  }
  return {{"protocolVersion", 1},
          {"signedIn", false},
          {"state", "pending"},
          {"challengeId", invitation["challengeId"]},
          {"desktop", invitation["desktop"]},
          {"expiresAt", invitation["expiresAt"]},
          {"account", nullptr}};
}

// Needs a signed-in desktop and replaces an earlier pairing invitation, whose id is then no longer
// found. The scenario can spoil one detail of the invitation so that a client's checks can be
// exercised: the code's prefix, the unit of the link's expiry, or the link's version.
json pairing_create(const LegacyCall& call) {
  auto& state = connections_of(call.engine);
  if (!state.signed_in) fail(-32009, "sign this desktop in first");
  const auto malformed = connections_text(call.engine, "pairingInvitation", "");
  const auto expires = now_ms() + kPairingLifetimeMs;
  const std::string code = malformed == "authCode" ? "TAVO_AUTH_Pk3v9QmZx2Lw7R" : "TAVO_Pk3v9QmZx2Lw7R";
  // "expiryMs" leaves the milliseconds undivided in the link only; the expiresAt field holds
  // milliseconds in either case.
  auto payload = deep_link("pair", code, malformed == "expiryMs" ? expires : expires / 1000);
  if (malformed == "payload") payload.replace(payload.find("v=1"), 3, "v=2");
  state.pairing_polls = 0;
  state.pairing_state = "pending";
  state.pairing = {{"protocolVersion", 1},
                   {"accountRegion", "global"},
                   {"challengeId", "pair-" + std::to_string(++state.invitation_count)},
                   {"pairingCode", code},
                   {"expiresAt", expires},
                   {"state", "pending"},
                   {"qrPayload", payload}};
  return state.pairing;
}

// Expects an invitation to exist, which pairing_of checks for its callers. The phone's details
// appear only once it has claimed the invitation, and they stay after a decision either way.
json pairing_record(const ConnectionsState& state) {
  json record = {{"protocolVersion", 1},
                 {"challengeId", state.pairing["challengeId"]},
                 {"state", state.pairing_state},
                 {"expiresAt", state.pairing["expiresAt"]}};
  if (state.pairing_state != "pending") record["mobile"] = kPhone;
  return record;
}

ConnectionsState& pairing_of(const LegacyCall& call) {
  auto& state = connections_of(call.engine);
  // The null test comes first, so the challengeId is looked up only in an invitation that exists.
  if (state.pairing.is_null() || state.pairing["challengeId"] != string_param(call.params, "challengeId"))
    fail(-32004, "pairing invitation not found");
  return state;
}

json pairing_status(const LegacyCall& call) {
  auto& state = pairing_of(call);
  // Polls count only while the state is "pending", so later calls cannot pull an approved or
  // rejected pairing back to "claimed". With the default of 2, the second poll claims it.
  if (state.pairing_state == "pending" && ++state.pairing_polls >= connections_count(call.engine, "scanAfter", 2))
    state.pairing_state = "claimed";
  return pairing_record(state);
}

// Works only from "claimed", so pairing_status has to be polled that far first. Deciding moves the
// state on, which means a second decision on the same invitation is refused and a phone is not
// counted twice.
json pairing_decide(const LegacyCall& call) {
  auto& state = pairing_of(call);
  const bool approved = bool_param(call.params, "approved");
  if (state.pairing_state != "claimed") fail(-32009, "no phone is waiting for a decision");
  state.pairing_state = approved ? "approved" : "rejected";
  // Sign-in by scan already set the count to 1, so approving one pairing after it gives 2.
  if (approved) state.paired_phones += 1;
  return pairing_record(state);
}

json read_only() {
  return {{"read", true},     {"submit", false},          {"interrupt", false},
          {"approve", false}, {"terminalObserve", false}, {"terminalControl", false}};
}

json publications(const ConnectionsState& state) {
  json list = json::array();
  for (const auto& [session, capabilities] : state.publications)
    list.push_back({{"sessionId", session}, {"capabilities", capabilities}});
  return {{"protocolVersion", 1}, {"publications", list}};
}

json publications_list(const LegacyCall& call) { return publications(connections_of(call.engine)); }

// Grants a session's capabilities to the phone and answers the whole list. Publishing the same
// session again replaces its earlier grant rather than merging with it, and null or absent
// capabilities give read access only.
json publish(const LegacyCall& call) {
  auto& state = connections_of(call.engine);
  const auto session = string_param(call.params, "sessionId");
  const auto capabilities = call.params.value("capabilities", json(nullptr));
  if (!capabilities.is_null() && !capabilities.is_object()) refuse_params();
  json granted = read_only();
  if (capabilities.is_object()) {
    // The loop runs over the known names, not the requested ones: an unknown name is dropped and
    // one left out becomes false. Asking for {"submit": true} grants read and submit.
    for (auto& [name, value] : granted.items()) value = capabilities.value(name, false);
    // Reading cannot be switched off for a published session, even by an explicit "read": false;
    // unpublishing is the way to withdraw it.
    granted["read"] = true;
  }
  state.publications[session] = granted;
  return publications(state);
}

json unpublish(const LegacyCall& call) {
  auto& state = connections_of(call.engine);
  state.publications.erase(string_param(call.params, "sessionId"));
  return publications(state);
}

}  // namespace

void add_mobile_methods(LegacyMethodTable& table) {
  table["mobile.status"] = status;
  table["mobile.authorization.create"] = authorization_create;
  table["mobile.authorization.status"] = authorization_status;
  table["mobile.pairing.create"] = pairing_create;
  table["mobile.pairing.status"] = pairing_status;
  table["mobile.pairing.decide"] = pairing_decide;
  table["mobile.publications.list"] = publications_list;
  table["mobile.publications.publish"] = publish;
  table["mobile.publications.unpublish"] = unpublish;
  // The coding sessions' own family answers this when it is there.
}

}  // namespace tavo::fake_engine
