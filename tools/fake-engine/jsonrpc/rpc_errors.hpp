#pragma once
// JSON-RPC error objects carrying a Core catalogue code in `data`.
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace tavo::fake_engine {

inline constexpr int kParseError = -32700;
inline constexpr int kInvalidRequest = -32600;
inline constexpr int kMethodNotFound = -32601;
inline constexpr int kInvalidParams = -32602;
inline constexpr int kInternalError = -32603;
// Refusals decided by the engine itself (guards, state, access).
inline constexpr int kEngineError = -32000;
inline constexpr int kUnauthorized = -32001;

// {"code": rpc_code, "message": message, "data": {"code": code, "params": {}}}.
// The message also stands in for the technical detail the client shows.
nlohmann::json coded_error(const std::string& code, int rpc_code = kEngineError, const std::string& message = "");

// Thrown by a method handler to answer with `error` instead of a result.
struct RpcFailure : std::runtime_error {
  explicit RpcFailure(nlohmann::json error_object)
      : std::runtime_error(error_object.value("message", "")), error(std::move(error_object)) {}
  nlohmann::json error;
};

}  // namespace tavo::fake_engine
