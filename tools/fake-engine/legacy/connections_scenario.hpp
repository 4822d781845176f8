#pragma once
// The connections part of the scenario, under "legacy.connections":
//
//   "connections": {
//     "gateways": {"weixin": {...}, "feishu": {...}}   merge patches over
//                                  the sample gateway records
//     "gatewayLogin": ["waiting", "scanned", "confirmed"]   the phases a
//                                  QR login walks through, one per status
//                                  call ("timed-out" and "failed" end it too)
//     "mailRuntime": "ready" | "python-missing"
//     "deskOffline": true,         every Desk and mailbox read says offline
//     "deskAdmin": false,          this host's user is no administrator
//     "failFirstCreate": true,     the first "tasks.create" fails (-32050)
//     "signedIn": false,           the desktop has not joined the account
//     "pairingInvitation": "expiryMs" | "authCode" | "payload"   a
//                                  malformed pairing invitation
//     "scanAfter": N               status polls before a phone scans, and
//                                  before a sign-in is approved (2)
//   }
#include <string>
#include <vector>

#include "legacy/legacy_engine.hpp"

namespace tavo::fake_engine {

bool connections_flag(const LegacyEngine& engine, const char* key, bool fallback);
std::string connections_text(const LegacyEngine& engine, const char* key, const std::string& fallback);
int connections_count(const LegacyEngine& engine, const char* key, int fallback);
std::vector<std::string> connections_phases(const LegacyEngine& engine);
const nlohmann::json* connections_member(const LegacyEngine& engine, const char* key);

// Milliseconds since the Unix epoch.
long long now_ms();

// The state, seeded from the scenario on first use.
ConnectionsState& connections_of(LegacyEngine& engine);

// A write that names a `requestKey` seen before answers its first outcome.
nlohmann::json once_per_key(LegacyEngine& engine, const nlohmann::json& input,
                            const std::function<nlohmann::json()>& act);

void add_gateway_methods(LegacyMethodTable& table);
void add_mail_methods(LegacyMethodTable& table);
void add_desk_taskbus_methods(LegacyMethodTable& table);
void add_mobile_methods(LegacyMethodTable& table);
// Seeds the Desk the task bus serves.
nlohmann::json sample_taskbus_desk(bool admin);

}  // namespace tavo::fake_engine
