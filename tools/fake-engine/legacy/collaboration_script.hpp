#pragma once
// How the shared Workspaces of the signed-in account behave, under the key
// "collaboration" of "legacy":
//
//   "collaboration": {
//     "role": "OWNER" | "ADMIN" | "MEMBER",   the account's role in every
//                                  Workspace ("OWNER" when absent)
//     "refuse": [{"method": M, "code": C, "from": N, "count": K}]
//                                  calls N to N+K-1 of method M (counted
//                                  from 1; "from" 1 and "count" 1 when
//                                  absent) are refused with the engine code C
//     "patch": [{"method": M, "answer": {...}, "from": N, "count": K}]
//                                  those calls act as usual but their answer
//                                  is merged with this JSON merge patch, such
//                                  as another `senderPrincipalId`
//     "staleHistory": true,        a history page asked `before` a message
//                                  answers that same `before` again
//     "staleMembers": true         a further roster page answers the cursor
//                                  it was given
//   }
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tavo::fake_engine {

struct CollaborationCallScript {
  std::string method;
  int from = 1;
  int count = 1;
  std::string code;       // "refuse"
  nlohmann::json answer;  // "patch"

  bool covers(const std::string& called, int call) const {
    return called == method && call >= from && call < from + count;
  }
};

struct CollaborationScript {
  std::string role = "OWNER";
  std::vector<CollaborationCallScript> refuse;
  std::vector<CollaborationCallScript> patch;
  bool stale_history = false;
  bool stale_members = false;
};

// Throws std::runtime_error for a mistyped key.
CollaborationScript load_collaboration_script(const nlohmann::json& doc);

}  // namespace tavo::fake_engine
