#pragma once
// The coding sessions the older engine finds on this computer, its managed
// terminal ("runtime") with the streams attached to it, and the coding link
// of each conversation. Seeded on first use from the scenario's "external"
// object:
//
//   "external": {
//     "extraSessions": N,          N more stored Codex sessions, for paging
//     "controlHeld": true,         another window holds terminal control:
//                                  a control attach without `takeover` is
//                                  refused
//     "snapshotFails": true,       `terminal.snapshot` is refused
//     "terminal": {                scripted after each attach, in ms:
//       "gapAfterMs", "fullAfterMs", "invalidAfterMs",
//       "handoffAfterMs", "handoffCancelAfterMs",
//       "closeAfterMs" with "closeReason" (default "runtime_closed")
//     },
//     "streamBytes": N,            after attaching, N bytes of output in
//                                  frames of 16 KB, as fast as the socket
//                                  takes them, then a "STREAM-END" line;
//     "streamAfterMs": D,          D ms after the attach (default 50)
//   }
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "jsonrpc/rpc_protocol.hpp"
#include "legacy/legacy_engine.hpp"

namespace tavo::fake_engine {

struct ExternalSession {
  nlohmann::json summary;                             // id, sourceId, title, ...
  nlohmann::json messages = nlohmann::json::array();  // {id, role, text}
  bool read_only = false;
  std::string control_mode;        // empty: left out
  std::string unavailable_reason;  // empty: left out
  std::string running_turn;        // the turn under way, else empty
  int turn_generation = 0;         // ends a turn's timers once it is over
  std::string terminal_text;       // what a snapshot shows
};

struct TerminalStream {
  std::string id;
  std::string session_id;
  std::string mode;  // "control" or "observe"
  long long next_input = 1;
  long long seq = 0;
  std::string handoff_id;  // the handoff asked for, else empty
  RpcSink sink;
  bool open = true;
};

struct CodingLink {
  std::string target;
  long long revision = 0;
};

struct ExternalBook {
  std::vector<ExternalSession> sessions;
  std::map<std::string, std::shared_ptr<TerminalStream>> streams;
  std::map<std::string, CodingLink> links;  // by conversation id
  long long next_id = 1;
  long long link_revision = 0;
  nlohmann::json resizes = nlohmann::json::array();

  ExternalSession* find(const std::string& id);
};

ExternalBook& external_of(LegacyEngine& engine);
// The scenario's "external" object, an empty one when absent.
const nlohmann::json& external_script(const LegacyEngine& engine);
// The sources with their states and capabilities.
nlohmann::json external_sources();
// The transcript answer of a session.
nlohmann::json transcript_of(const ExternalSession& session);
std::string base64_of(const std::string& bytes);

void add_external_session_methods(LegacyMethodTable& table);
void add_external_terminal_methods(LegacyMethodTable& table);
void add_coding_link_methods(LegacyMethodTable& table);

}  // namespace tavo::fake_engine
