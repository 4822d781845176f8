#pragma once
// What the JSON-RPC layer asks of the engine generation it serves: the
// handshake's check, the method table and the shape of notifications. The
// layer itself does the framing, the method scripts and the frame log.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace tavo::fake_engine {

// Every generation opens a socket with this method.
inline constexpr const char* kHandshakeMethod = "initialize";

// Sends one message; does nothing once its socket is gone.
using RpcSink = std::function<void(const nlohmann::json& message)>;

// The socket a call came in on.
class RpcPeer {
 public:
  virtual ~RpcPeer() = default;
  // Sends a message at once, ahead of the answer being worked out.
  virtual void send(const nlohmann::json& message) = 0;
  // A sink to this socket that may be kept past the call.
  virtual RpcSink sink() = 0;
};

// Answers the `result`, or throws RpcFailure to answer an error. `params`
// is always an object.
using RpcHandler = std::function<nlohmann::json(const nlohmann::json& params, RpcPeer& peer)>;

class RpcProtocol {
 public:
  virtual ~RpcProtocol() = default;
  // Whether the handshake's parameters prove the peer is the desktop; a
  // socket that fails gets an error and is closed.
  virtual bool admits(const nlohmann::json& handshake_params) const = 0;
  // The handler of `method`, the handshake included; an empty one for a
  // method not served (-32601).
  virtual RpcHandler handler(const std::string& method) = 0;
  // Sends a scripted notification to `peer`: the method's default
  // parameters with `params_patch` applied as a JSON merge patch.
  virtual void notify(RpcPeer& peer, const std::string& method, const nlohmann::json& params_patch) = 0;
};

}  // namespace tavo::fake_engine
