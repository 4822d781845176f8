/*
 * Looks up a named member and checks its JSON type before converting it, so a bad parameter ends
 * in the same RpcFailure whichever reader found it.
 */
#include "jsonrpc/rpc_params.hpp"

#include "jsonrpc/rpc_errors.hpp"

namespace tavo::fake_engine {
namespace {

// The reference points into params, so it is good only while params lives. A params that is no
// object finds nothing and is refused too.
const nlohmann::json& required(const nlohmann::json& params, const char* name) {
  const auto value = params.find(name);
  if (value == params.end()) refuse_params();
  return *value;
}

}  // namespace

void refuse_params() { throw RpcFailure(coded_error("parameters_invalid", kInvalidParams)); }

std::string string_param(const nlohmann::json& params, const char* name) {
  const auto& value = required(params, name);
  if (!value.is_string()) refuse_params();
  return value.get<std::string>();
}

long long integer_param(const nlohmann::json& params, const char* name) {
  const auto& value = required(params, name);
  if (!value.is_number_integer()) refuse_params();
  return value.get<long long>();
}

bool bool_param(const nlohmann::json& params, const char* name) {
  const auto& value = required(params, name);
  if (!value.is_boolean()) refuse_params();
  return value.get<bool>();
}

std::optional<std::string> optional_string_param(const nlohmann::json& params, const char* name) {
  // An explicit null counts as present, so string_param refuses it.
  if (!params.contains(name)) return std::nullopt;
  return string_param(params, name);
}

}  // namespace tavo::fake_engine
