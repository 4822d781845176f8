/*
 * Builds an error object from its inner data outwards, repeating the catalogue code as the message
 * when the caller gives none.
 */
#include "jsonrpc/rpc_errors.hpp"

namespace tavo::fake_engine {

nlohmann::json coded_error(const std::string& code, int rpc_code, const std::string& message) {
  nlohmann::json data;
  data["code"] = code;
  data["params"] = nlohmann::json::object();
  nlohmann::json error;
  error["code"] = rpc_code;
  error["message"] = message.empty() ? code : message;
  error["data"] = data;
  return error;
}

}  // namespace tavo::fake_engine
