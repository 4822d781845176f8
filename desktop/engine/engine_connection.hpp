#pragma once
// The Workspace Core the media code talks to: the port and bearer token of
// the last confirmed connection, kept for the rest of the process.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavo::engine {

struct Connection {
  uint16_t port = 0;
  std::string token;
};

// Keeps the pair when the port is not 0 and the token is 64 lower-case hex
// digits; anything else leaves the remembered connection as it was.
void remember(uint16_t port, std::string_view token);

// None until a valid pair was remembered; never cleared afterwards.
std::optional<Connection> remembered_connection();

}  // namespace tavo::engine
