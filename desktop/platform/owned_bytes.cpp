/*
 * Moves the string to a heap owner, whose address and data stay put until GBytes deletes it.
 */
#include "platform/owned_bytes.hpp"

namespace tavo::platform {

GBytes* bytes_taking(std::string&& body) {
  auto* owner = new std::string(std::move(body));
  return g_bytes_new_with_free_func(
      owner->data(), owner->size(), [](gpointer data) { delete static_cast<std::string*>(data); }, owner);
}

}  // namespace tavo::platform
