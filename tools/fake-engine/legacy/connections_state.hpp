#pragma once
// What the engine keeps for the connections pages: the chat gateways and
// their QR login, the company mailbox with its Desk task bus, and the phone
// companion with its invitations and published conversations.
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace tavo::fake_engine {

struct ConnectionsState {
  bool seeded = false;
  // Platform -> gateway status record.
  std::map<std::string, nlohmann::json> gateways;
  nlohmann::json login = nullptr;
  std::size_t login_step = 0;
  long long login_count = 0;

  nlohmann::json mail_connections = nlohmann::json::array();
  long long mail_count = 0;
  // The Desk the task bus serves: members, projects, tasks, outbox.
  nlohmann::json desk = nlohmann::json::object();
  long long desk_count = 0;
  // requestKey -> the first answer of the write that carried it.
  std::map<std::string, nlohmann::json> outcomes;
  bool create_failed = false;

  bool signed_in = false;
  int paired_phones = 0;
  nlohmann::json authorization = nullptr;
  int authorization_polls = 0;
  nlohmann::json pairing = nullptr;
  std::string pairing_state;
  int pairing_polls = 0;
  long long invitation_count = 0;
  // Session id -> capabilities.
  std::map<std::string, nlohmann::json> publications;
};

}  // namespace tavo::fake_engine
