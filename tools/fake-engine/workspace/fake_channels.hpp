#pragma once
// The group channels of one in-memory Workspace: their catalogue, and per
// channel the thread, the reply turns, the queue of waiting turns, open
// questions and approvals, and the receipts of every send.
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tavo::fake_engine {

struct FakeChannel {
  std::string id;
  std::string name;
  std::vector<std::string> member_ids;
  nlohmann::json autonomy;  // null until preferences are written or announced

  int revision = 1;
  // ISO 8601 UTC times the roster orders groups by; "" until known.
  std::string created_at;
  std::string last_message_at;
  std::string state = "idle";  // "running", "cancelled", "interrupted"
  nlohmann::json messages = nlohmann::json::array();
  nlohmann::json turns = nlohmann::json::array();
  nlohmann::json approvals = nlohmann::json::array();
  nlohmann::json questions = nlohmann::json::array();
  // Ids of turns waiting in the queue, oldest first; at most five.
  std::vector<std::string> queue;
  bool queue_needs_resume = false;
  // The turn whose replies run now ("" for none), and a counter that makes
  // timers of a stopped turn fall silent.
  std::string running_turn;
  int run_token = 0;
  // What the Core did with each request id: "accepted" or "rejected".
  std::map<std::string, std::string> receipts;
};

struct FakeChannels {
  int revision = 1;
  std::vector<FakeChannel> channels;

  FakeChannel* find(const std::string& id);
};

}  // namespace tavo::fake_engine
