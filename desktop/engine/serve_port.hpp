#pragma once
// The loopback port the older engine is told to listen on.
#include <cstdint>

#include "common/result.hpp"

namespace tavo::engine {

inline constexpr uint16_t preferred_serve_port = 8790;

// `preferred` when a listener can bind it on 127.0.0.1, else a port the
// system assigns there. The probe's listener is closed before answering:
// the engine binds the port itself.
Result<uint16_t> choose_serve_port(uint16_t preferred = preferred_serve_port);

}  // namespace tavo::engine
