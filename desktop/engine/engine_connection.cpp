/*
 * Holds one connection for the whole process behind a mutex. A valid pair replaces it as a unit
 * and readers get a copy, so a port is not seen with the token of another call.
 */
#include "engine/engine_connection.hpp"

#include <algorithm>
#include <mutex>

namespace tavo::engine {
namespace {

struct RememberedConnection {
  std::mutex lock;
  std::optional<Connection> value;
};

RememberedConnection CONNECTION;

bool is_engine_token(std::string_view token) {
  return token.size() == 64 && std::all_of(token.begin(), token.end(),
                                           [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace

void remember(uint16_t port, std::string_view token) {
  // Tested before locking, as only the arguments are read.
  if (port == 0 || !is_engine_token(token)) return;
  std::lock_guard guard(CONNECTION.lock);
  CONNECTION.value = Connection{port, std::string(token)};
}

std::optional<Connection> remembered_connection() {
  std::lock_guard guard(CONNECTION.lock);
  return CONNECTION.value;
}

}  // namespace tavo::engine
