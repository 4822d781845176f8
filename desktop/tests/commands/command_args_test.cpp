/*
 * Checks how a command's JSON arguments become typed values, and the exact error text when they do
 * not fit. One table drives most of it: a row names a reader, the reader asks CommandArgs for key
 * "k", and show() turns the answer into text, so values, absent optionals and errors can all be
 * compared as strings. The last two tests call describe_json_value directly for its wording of
 * strings and floats.
 */
#include "commands/command_args.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace tavo {
namespace {

// Reads key "k" as the named type and shows the answer as text: the value's
// JSON, "none" for an empty optional, or the error message.
template <class T>
std::string show(const Result<T>& result) {
  if (!result) return "error: " + result.error();
  return Json(*result).dump();
}

// For a Result that holds an optional this overload is the more specialised one, so the compiler
// picks it over the one above. An absent value gives none without quotes, while a present string
// "none" would keep its quotes.
template <class T>
std::string show(const Result<std::optional<T>>& result) {
  if (!result) return "error: " + result.error();
  return result->has_value() ? Json(**result).dump() : "none";
}

using Reader = std::function<std::string(const CommandArgs&)>;

// Each entry hides a different template argument behind one signature, so a table row can pick the
// type to decode by name at run time.
const std::map<std::string, Reader>& readers() {
  static const std::map<std::string, Reader> all = {
      {"string", [](const CommandArgs& a) { return show(a.required<std::string>("k")); }},
      {"bool", [](const CommandArgs& a) { return show(a.required<bool>("k")); }},
      {"u16", [](const CommandArgs& a) { return show(a.required<uint16_t>("k")); }},
      {"u32", [](const CommandArgs& a) { return show(a.required<uint32_t>("k")); }},
      {"i64", [](const CommandArgs& a) { return show(a.required<int64_t>("k")); }},
      {"strings", [](const CommandArgs& a) { return show(a.required<std::vector<std::string>>("k")); }},
      {"optional u16", [](const CommandArgs& a) { return show(a.optional<uint16_t>("k")); }},
      {"optional i64", [](const CommandArgs& a) { return show(a.optional<int64_t>("k")); }},
      {"optional string", [](const CommandArgs& a) { return show(a.optional<std::string>("k")); }},
      {"record", [](const CommandArgs& a) { return show(a.required_record("k", "Thing")); }},
  };
  return all;
}

// The reader has to be a key of readers(). The expected text is what show() gives, so a decoded
// string keeps its JSON quotes.
struct ArgsCase {
  std::string reader;
  std::string args;  // the call's argument object as JSON text
  std::string expected;
};

// Errors carry this prefix with the key and command filled in, so the rows spell out only the
// reason.
const std::string bad = "error: invalid args `k` for command `cmd`: ";

TEST(CommandArgs, DecodesOrDescribesTheMismatch) {
  // Two kinds of refusal are kept apart: a whole number out of range is an invalid value (70000
  // for u16, which ends at 65535), while another JSON type is an invalid type. Nothing is
  // converted, so 5.0, "5" and false all fail for u32. Null counts as absent for an optional but
  // as a wrong type for a required key.
  const ArgsCase cases[] = {
      {"string", R"({"k":"abc"})", R"("abc")"},
      {"string", R"({"k":""})", R"("")"},
      {"string", R"({})", bad + "command cmd missing required key k"},
      {"string", R"({"K":"abc"})", bad + "command cmd missing required key k"},
      {"string", R"({"k":null})", bad + "invalid type: null, expected a string"},
      {"string", R"({"k":5})", bad + "invalid type: integer `5`, expected a string"},
      {"string", R"({"k":[]})", bad + "invalid type: sequence, expected a string"},
      {"string", R"({"k":{}})", bad + "invalid type: map, expected a string"},
      {"bool", R"({"k":true})", "true"},
      {"bool", R"({"k":0})", bad + "invalid type: integer `0`, expected a boolean"},
      {"bool", R"({"k":"true"})", bad + R"(invalid type: string "true", expected a boolean)"},
      {"u16", R"({"k":65535})", "65535"},
      {"u16", R"({"k":70000})", bad + "invalid value: integer `70000`, expected u16"},
      {"u16", R"({"k":-1})", bad + "invalid value: integer `-1`, expected u16"},
      {"u32", R"({"k":0})", "0"},
      {"u32", R"({"k":4294967295})", "4294967295"},
      {"u32", R"({"k":4294967296})", bad + "invalid value: integer `4294967296`, expected u32"},
      {"u32", R"({"k":-1})", bad + "invalid value: integer `-1`, expected u32"},
      {"u32", R"({"k":"abc"})", bad + R"(invalid type: string "abc", expected u32)"},
      {"u32", R"({"k":"5"})", bad + R"(invalid type: string "5", expected u32)"},
      {"u32", R"({"k":5.0})", bad + "invalid type: floating point `5.0`, expected u32"},
      {"u32", R"({"k":1.5})", bad + "invalid type: floating point `1.5`, expected u32"},
      {"u32", R"({"k":false})", bad + "invalid type: boolean `false`, expected u32"},
      {"i64", R"({"k":-9223372036854775808})", "-9223372036854775808"},
      {"i64", R"({"k":9223372036854775807})", "9223372036854775807"},
      {"i64", R"({"k":9223372036854775808})", bad + "invalid value: integer `9223372036854775808`, expected i64"},
      {"strings", R"({"k":[]})", "[]"},
      {"strings", R"({"k":["a","b"]})", R"(["a","b"])"},
      {"strings", R"({"k":"a"})", bad + R"(invalid type: string "a", expected a sequence)"},
      {"strings", R"({"k":["a",5]})", bad + "invalid type: integer `5`, expected a string"},
      {"strings", R"({"k":["a",null]})", bad + "invalid type: null, expected a string"},
      {"optional u16", R"({})", "none"},
      {"optional u16", R"({"k":null})", "none"},
      {"optional u16", R"({"k":8080})", "8080"},
      {"optional u16", R"({"k":70000})", bad + "invalid value: integer `70000`, expected u16"},
      {"optional i64", R"({"k":-3})", "-3"},
      {"optional i64", R"({"k":"3"})", bad + R"(invalid type: string "3", expected i64)"},
      {"optional string", R"({"k":"x","other":1})", R"("x")"},
      {"optional string", R"({"k":true})", bad + "invalid type: boolean `true`, expected a string"},
      {"record", R"({"k":{"a":1}})", R"({"a":1})"},
      {"record", R"({})", bad + "command cmd missing required key k"},
      {"record", R"({"k":"x"})", bad + R"(invalid type: string "x", expected struct Thing)"},
      {"record", R"({"k":[1]})", bad + "invalid type: sequence, expected struct Thing"},
      // Anything but an object reads as an empty object.
      {"string", R"(null)", bad + "command cmd missing required key k"},
      {"string", R"([{"k":"abc"}])", bad + "command cmd missing required key k"},
      {"string", R"("k")", bad + "command cmd missing required key k"},
      {"optional string", R"(null)", "none"},
      {"optional string", R"(7)", "none"},
  };
  for (const auto& c : cases) {
    const Json args = Json::parse(c.args);
    // at() throws for a reader name that is not in the map, so a misspelled row fails instead of
    // being skipped. Reader and arguments are printed because all rows share this line.
    EXPECT_EQ(readers().at(c.reader)(CommandArgs("cmd", args)), c.expected) << c.reader << " " << c.args;
  }
}

TEST(CommandArgs, DescribesStringsWithEscapes) {
  EXPECT_EQ(describe_json_value(Json("a\"b\\c\nd\te")), R"(string "a\"b\\c\nd\te")");
  // A control character without a short escape is written as its hex code in braces, while the
  // letter in the next check stays as it is.
  EXPECT_EQ(describe_json_value(Json("\x01")), R"(string "\u{1}")");
  EXPECT_EQ(describe_json_value(Json("ü")), "string \"ü\"");
}

// A whole-number float keeps its .0, which is how a message can tell 5.0 from the integer 5.
TEST(CommandArgs, DescribesFloatsAsFloats) {
  EXPECT_EQ(describe_json_value(Json::parse("-2.0")), "floating point `-2.0`");
  EXPECT_EQ(describe_json_value(Json::parse("0.25")), "floating point `0.25`");
}

}  // namespace
}  // namespace tavo
