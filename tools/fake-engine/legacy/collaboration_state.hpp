#pragma once
// The shared Workspaces the signed-in account belongs to: their channels,
// members, messages and the change log that `sync` pages through, and the
// first answer of every idempotency key a write carried.
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tavo::fake_engine {

inline constexpr const char* kCollaborationAccountScope = "account-tavo-demo";
inline constexpr const char* kCollaborationPrincipal = "principal-ava-chen-0a1b2c3d";

struct CollaborationWorkspace {
  std::string id;
  std::string name;
  long long epoch = 1;
  nlohmann::json channels = nlohmann::json::array();  // {id, displayName, slug}
  nlohmann::json members = nlohmann::json::array();   // roster records
  // Channel id -> its messages, oldest first.
  std::map<std::string, std::vector<nlohmann::json>> messages;
  // What `sync` pages through: {type, channel} or {type, message}.
  std::vector<nlohmann::json> events;
  // Idempotency key -> the first answer of that write.
  std::map<std::string, nlohmann::json> writes;
  long long next_sequence = 1;

  bool has_channel(const std::string& channel_id) const;
  bool has_member(const std::string& principal_id) const;
};

struct CollaborationState {
  bool seeded = false;
  std::vector<CollaborationWorkspace> workspaces;
  // Method name -> how often it was called.
  std::map<std::string, int> calls;

  CollaborationWorkspace* workspace(const std::string& id);
};

// The sample: three Workspaces with a few channels, a roster in which two
// members share a name, and some history.
void seed_collaboration(CollaborationState& state, const std::string& role);

}  // namespace tavo::fake_engine
