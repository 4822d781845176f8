#pragma once
// Strict reading of the small JSON documents engines write: one value and
// nothing but white space around it, with duplicates of the keys that must
// occur once seen rather than silently replaced by the last one.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "common/result.hpp"

namespace tavo::engine {

// The error text is the reader's own, without its exception prefix. A key
// of `once_keys` repeated in the top-level object is an error too; other
// repeated keys keep their last value.
Result<nlohmann::json> parse_json_document(std::string_view text,
                                           std::initializer_list<std::string_view> once_keys = {});

// A number written without fraction or exponent.
bool is_json_integer(const nlohmann::json& value);

// The value of an integer that lies in [low, high].
std::optional<int64_t> json_integer_in(const nlohmann::json& value, int64_t low, int64_t high);

bool is_json_string_of_bytes(const nlohmann::json& value, std::size_t bytes);

}  // namespace tavo::engine
