#pragma once
// Bytes handed to GLib without a copy.
#include <glib.h>

#include <string>

namespace tavo::platform {

// The bytes of `body` as GBytes that own the string and free it with their
// last reference.
GBytes* bytes_taking(std::string&& body);

}  // namespace tavo::platform
