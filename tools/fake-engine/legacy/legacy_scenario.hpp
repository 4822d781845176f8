#pragma once
// The older generation's part of the scenario, all under the key "legacy",
// beside the per-method scripts ("methods", "notifyAfterOpen") that both
// generations share:
//
//   "legacy": {
//     "capabilities": {            what `initialize` announces; each of
//       "methods":  <list>,        "methods", "events" and "features" is
//       "events":   <list>,        either an array, announced as it stands
//       "features": <list>         ([] empties the list), or
//     },                           {"withhold": [names], "add": [names]}
//                                  over the default list. A withheld method
//                                  is not served either (-32601) and a
//                                  withheld event is not sent, as by an
//                                  engine without them; an added name is
//                                  only announced.
//     "version": "1.2.0",          the version text
//     "setupState": "needs-credentials"   sent when given; the provider then
//                                  has no usable connection
//     "organization": true,        one enterprise connection is enrolled
//     "spaceName": "<text>",       the personal Space's display name
//     "organizationAccess": "expired" | "invalid"   the organization
//                                  Space's access; `spaces.use` refuses it
//                                  with -32001
//     "switchLocked": true,        the folder pins the active Space
//     "logText": ["line", ...],  lines written to the log once listening
//     "busy": [{"title": T,       conversations of the sample titled T have
//               "state": "running" | "waiting"}]   a task running: the
//                                  snapshot lists its task state,
//                                  `server.shutdown` answers -32002 while
//                                  one is left, `session.interrupt` ends it
//     "turn": {...}                how turns go: see turn_script.hpp
//     "collaboration": {...}       the shared Workspaces: see
//                                  collaboration_script.hpp
//     "providers": {...}           model routes: see provider_scenario.hpp
//     "scheduler", "teamBudgetExhausted": see automation_scenario.hpp
//     "desk": {...}                the organization desk: see desk_scenario.hpp
//     "office": {...}              deliverables and presentations: see
//                                  office_scenario.hpp
//     "external": {...}          coding sessions: see external_book.hpp
//     "settingsPages": {...}       how the settings pages' methods start:
//                                  see settings_pages_scenario.hpp
//     "connections": {...}         chat gateways, mailbox and phone: see
//                                  connections_scenario.hpp
//     "wechatGroupStop": {...}     serve `settings.wechat-group.stop`
//                                  (unlisted without this key), answering
//                                  {"active": false} merged with this object
//     "eventStream": null | {...}, null leaves the record out; an object is
//                                  a JSON merge patch over it, such as
//                                  {"earliestSequence": 0}
//     "stream": {                  the ordered event stream
//       "newStreamAtStart": true,  this start begins a new stream id
//       "reorderEvery": N,         every Nth live event goes out after the
//                                  event that follows it
//       "duplicateEvery": N,       every Nth live event goes out twice
//       "skipSequences": [S...],   these events are numbered and kept for
//                                  replay but never sent live
//       "replayWithoutProgress": true,   every replay page answers no events
//                                  and `throughSequence` = `after`
//       "replaySnapshotRequired": "<resetReason>",  every replay page
//                                  answers `snapshotRequired` with it
//       "burst": {"count": N, "perSecond": R, "afterMs": D,
//                 "method": "event.notice", "params": {...}}
//                                  N events at R per second to every socket,
//                                  D ms after the first handshake
//     }
//   }
//
// A scripted notification (from "notify" or "notifyAfterOpen") is numbered
// as the stream's next event, unless its params hold "deliveryCursor": that
// value then goes out as written, and false leaves the member out.
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/scenario.hpp"
#include "jsonrpc/method_scripts.hpp"
#include "legacy/automation_scenario.hpp"
#include "legacy/collaboration_script.hpp"
#include "legacy/desk_scenario.hpp"
#include "legacy/office_scenario.hpp"
#include "legacy/provider_scenario.hpp"
#include "legacy/turn_script.hpp"

namespace tavo::fake_engine {

// One announced list, as the scenario changes it.
struct ListScript {
  // The list as announced, in place of the default one.
  std::optional<std::vector<std::string>> exactly;
  std::set<std::string> withhold;
  std::vector<std::string> add;

  // The announced list, from the names the fake serves.
  std::vector<std::string> announced(const std::vector<std::string>& defaults) const;
  bool withholds(const std::string& name) const { return withhold.contains(name); }
};

struct EventBurstScript {
  int count = 0;
  int per_second = 1;
  int after_ms = 0;
  std::string method = "event.notice";
  nlohmann::json params = {{"category", "output"}, {"text", "burst"}};
};

struct StreamScript {
  bool new_stream_at_start = false;
  int reorder_every = 0;  // 0: never
  int duplicate_every = 0;
  std::set<long long> skip_sequences;
  bool replay_without_progress = false;
  std::optional<std::string> replay_snapshot_required;
  std::optional<EventBurstScript> burst;
};

struct BusyScript {
  std::string title;
  std::string state = "running";
};

struct LegacyScenario {
  RpcScripts scripts;
  ListScript methods;
  ListScript events;
  ListScript features;
  std::string version = "1.2.0";
  std::optional<std::string> setup_state;
  bool organization = false;
  std::optional<std::string> space_name;
  std::string organization_access = "valid";
  bool switch_locked = false;
  std::vector<std::string> log_text;
  std::vector<BusyScript> busy;
  // Nothing: the engine does not serve `settings.wechat-group.stop`.
  std::optional<nlohmann::json> wechat_group_stop;
  nlohmann::json settings_pages = nlohmann::json::object();
  nlohmann::json connections = nlohmann::json::object();
  // Nothing: the handshake leaves `eventStream` out.
  std::optional<nlohmann::json> event_stream_patch = nlohmann::json::object();
  StreamScript stream;
  TurnScript turn;
  CollaborationScript collaboration;
  ProviderScenario providers;
  AutomationScript automation;
  DeskScenario desk;
  OfficeScenario office;
  // Coding sessions of this computer: see external_book.hpp.
  nlohmann::json external = nlohmann::json::object();
};

// Whether the engine serves `method` at all under this scenario.
bool serves_method(const LegacyScenario& scenario, const std::string& method);

// Throws std::runtime_error for a mistyped key.
LegacyScenario load_legacy_scenario(const Scenario& scenario);

}  // namespace tavo::fake_engine
