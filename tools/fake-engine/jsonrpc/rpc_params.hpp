#pragma once
// Reading a call's parameters: a member that is missing or of the wrong type
// refuses the call with -32602.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace tavo::fake_engine {

[[noreturn]] void refuse_params();

std::string string_param(const nlohmann::json& params, const char* name);
long long integer_param(const nlohmann::json& params, const char* name);
bool bool_param(const nlohmann::json& params, const char* name);
// Nothing when the member is absent; refused when it is there but no string.
std::optional<std::string> optional_string_param(const nlohmann::json& params, const char* name);

}  // namespace tavo::fake_engine
