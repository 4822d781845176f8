#pragma once
// Reads one command's arguments out of the call's JSON object, with the
// bridge's wording for a missing key or a value of the wrong shape.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command.hpp"
#include "common/result.hpp"

namespace tavo {

class CommandArgs {
 public:
  // Anything but an object (absent, null, a list...) reads as an empty object.
  CommandArgs(std::string_view command, const Json& args);

  // T is one of std::string, bool, uint16_t, uint32_t, int64_t,
  // std::vector<std::string>.
  template <class T>
  Result<T> required(std::string_view key) const;

  // Absent and null are both none.
  template <class T>
  Result<std::optional<T>> optional(std::string_view key) const;

  // A record is kept as its JSON object; its subsystem reads its fields.
  // `type_name` names it in the mismatch text.
  Result<Json> required_record(std::string_view key, std::string_view type_name) const;

 private:
  const Json* find(std::string_view key) const;
  Error missing(std::string_view key) const;
  Error invalid(std::string_view key, const std::string& reason) const;

  std::string_view command_;
  const Json* args_;
};

// How the JSON reader names a value that did not fit, e.g. `integer `5``.
std::string describe_json_value(const Json& value);

}  // namespace tavo
