/*
 * Turns the members of a call's JSON object into typed C++ values or into one error text. A lookup
 * finds the member, a reader chosen at compile time by the wanted type checks and converts it, and
 * a failure is wrapped with the key and the command name. Strings, booleans and lists must have
 * exactly the matching JSON type, and integers are range-checked, so nothing is coerced or
 * truncated.
 */
#include "commands/command_args.hpp"

#include <cstdio>
#include <limits>
#include <type_traits>

namespace tavo {
namespace {

std::string quote_text(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\0':
        out += "\\0";
        break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char buf[12];
          std::snprintf(buf, sizeof buf, "\\u{%x}", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

std::string float_text(const Json& value) {
  std::string text = value.dump();
  // A float always shows as one, so 5.0 is never mistaken for the integer 5.
  if (text.find_first_of(".eE") == std::string::npos) text += ".0";
  return text;
}

// For a value of the wrong JSON type; a number of the right type but out of range goes to
// invalid_value instead.
Error invalid_type(const Json& value, std::string_view expected) {
  return fail("invalid type: " + describe_json_value(value) + ", expected " + std::string(expected));
}

Error invalid_value(const Json& value, std::string_view expected) {
  return fail("invalid value: " + describe_json_value(value) + ", expected " + std::string(expected));
}

// Left undefined for other types, so reading an unsupported type fails to compile.
template <class T>
struct Expected;
template <>
struct Expected<std::string> {
  static constexpr std::string_view text = "a string";
};
template <>
struct Expected<bool> {
  static constexpr std::string_view text = "a boolean";
};
template <>
struct Expected<uint16_t> {
  static constexpr std::string_view text = "u16";
};
template <>
struct Expected<uint32_t> {
  static constexpr std::string_view text = "u32";
};
template <>
struct Expected<int64_t> {
  static constexpr std::string_view text = "i64";
};
template <>
struct Expected<std::vector<std::string>> {
  static constexpr std::string_view text = "a sequence";
};

// For uint16_t, 70000 gives "invalid value: integer `70000`, expected u16", while 5.0 is a float
// and gives "invalid type" although it is whole.
template <class T>
Result<T> read_integer(const Json& value) {
  constexpr auto expected = Expected<T>::text;
  // Must be tested first: is_number_integer is also true for unsigned numbers, and one above the
  // int64_t maximum would turn negative in the signed branch.
  if (value.is_number_unsigned()) {
    auto n = value.get<uint64_t>();
    if (n > static_cast<uint64_t>(std::numeric_limits<T>::max())) return invalid_value(value, expected);
    return static_cast<T>(n);
  }
  if (value.is_number_integer()) {
    auto n = value.get<int64_t>();
    // int64_t needs no check here, since the value was read as exactly that type.
    if constexpr (std::is_unsigned_v<T>) {
      // The sign is tested before the cast, which would turn -1 into a huge positive number.
      if (n < 0 || static_cast<uint64_t>(n) > std::numeric_limits<T>::max()) return invalid_value(value, expected);
    }
    return static_cast<T>(n);
  }
  return invalid_type(value, expected);
}

template <class T>
Result<T> read_value(const Json& value) {
  if constexpr (std::is_same_v<T, std::string>) {
    if (!value.is_string()) return invalid_type(value, Expected<T>::text);
    return value.get<std::string>();
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!value.is_boolean()) return invalid_type(value, Expected<T>::text);
    return value.get<bool>();
  } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
    if (!value.is_array()) return invalid_type(value, Expected<T>::text);
    std::vector<std::string> items;
    items.reserve(value.size());
    for (const auto& item : value) {
      auto text = read_value<std::string>(item);
      // The first item that is not a string fails the whole list. The error describes that item
      // but not its position: ["a", 5] gives "invalid type: integer `5`, expected a string".
      if (!text) return std::move(text).take_error();
      items.push_back(std::move(text).value());
    }
    return items;
  } else {
    return read_integer<T>(value);
  }
}

}  // namespace

// Scalars are shown with their value, lists and objects only by kind, so their contents do not end
// up in the error text.
std::string describe_json_value(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return value.get<bool>() ? "boolean `true`" : "boolean `false`";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "integer `" + value.dump() + "`";
    case Json::value_t::number_float:
      return "floating point `" + float_text(value) + "`";
    case Json::value_t::string:
      return "string " + quote_text(value.get<std::string>());
    case Json::value_t::array:
      return "sequence";
    case Json::value_t::object:
      return "map";
    default:
      return "unexpected value";
  }
}

// Keeps a view of the name and a pointer to the arguments, not copies, so both must outlive this
// object.
CommandArgs::CommandArgs(std::string_view command, const Json& args)
    : command_(command), args_(args.is_object() ? &args : nullptr) {}

const Json* CommandArgs::find(std::string_view key) const {
  if (args_ == nullptr) return nullptr;
  auto it = args_->find(key);
  return it == args_->end() ? nullptr : &*it;
}

// The reason goes through invalid() as well, so the command name appears twice in the finished
// text.
Error CommandArgs::missing(std::string_view key) const {
  return invalid(key, "command " + std::string(command_) + " missing required key " + std::string(key));
}

Error CommandArgs::invalid(std::string_view key, const std::string& reason) const {
  return fail("invalid args `" + std::string(key) + "` for command `" + std::string(command_) + "`: " + reason);
}

// A key that is present with null is not missing: it reaches the reader and fails as "invalid
// type: null".
template <class T>
Result<T> CommandArgs::required(std::string_view key) const {
  const Json* value = find(key);
  if (value == nullptr) return missing(key);
  auto decoded = read_value<T>(*value);
  if (!decoded) return invalid(key, decoded.error());
  return decoded;
}

template <class T>
Result<std::optional<T>> CommandArgs::optional(std::string_view key) const {
  const Json* value = find(key);
  // Only absent and null give none; a present value of the wrong type is still an error, not a
  // silent default.
  if (value == nullptr || value->is_null()) return std::optional<T>{};
  auto decoded = read_value<T>(*value);
  if (!decoded) return invalid(key, decoded.error());
  return std::optional<T>(std::move(decoded).value());
}

Result<Json> CommandArgs::required_record(std::string_view key, std::string_view type_name) const {
  const Json* value = find(key);
  if (value == nullptr) return missing(key);
  // Only the outer shape is checked, so an empty object passes. The message is taken out of the
  // inner error to be wrapped with the key and command.
  if (!value->is_object()) return invalid(key, invalid_type(*value, "struct " + std::string(type_name)).message);
  return *value;
}

// The template bodies are visible only in this file, so other files can link only to the types
// listed here. A new type needs an Expected text, a branch in read_value unless it is an integer,
// and a line in both groups.
template Result<std::string> CommandArgs::required(std::string_view) const;
template Result<bool> CommandArgs::required(std::string_view) const;
template Result<uint16_t> CommandArgs::required(std::string_view) const;
template Result<uint32_t> CommandArgs::required(std::string_view) const;
template Result<int64_t> CommandArgs::required(std::string_view) const;
template Result<std::vector<std::string>> CommandArgs::required(std::string_view) const;
template Result<std::optional<std::string>> CommandArgs::optional(std::string_view) const;
template Result<std::optional<bool>> CommandArgs::optional(std::string_view) const;
template Result<std::optional<uint16_t>> CommandArgs::optional(std::string_view) const;
template Result<std::optional<uint32_t>> CommandArgs::optional(std::string_view) const;
template Result<std::optional<int64_t>> CommandArgs::optional(std::string_view) const;
template Result<std::optional<std::vector<std::string>>> CommandArgs::optional(std::string_view) const;

}  // namespace tavo
