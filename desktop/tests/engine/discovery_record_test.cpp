// Reading the engine's process id out of a discovery record.
#include "engine/discovery_record.hpp"

#include <gtest/gtest.h>

#include "engine_fixtures.hpp"
#include "support/temp_dir.hpp"

namespace tavo::engine {
namespace {

// Checks how a pid is taken from discovery JSON, first from plain text through a table of cases,
// then from files on disk. Pids from 2 to 2147483647 are accepted. A whole number that fits 32
// unsigned bits but lies outside that range gets its own message, while other malformed input gets
// a message starting with the parse prefix. The file tests add the permission check that comes
// before parsing and confirm that the original text is handed back with the record.
struct RecordCase {
  std::string name;
  std::string text;
  // Refused rows hold 0 here, and it is not compared for them.
  uint32_t pid;         // when accepted
  std::string message;  // exact message, or the prefix when `prefix_only`
  // Set where the wording after the prefix is left open. Rows that omit it are compared in full.
  bool prefix_only = false;
};

std::vector<RecordCase> record_cases() {
  const std::string parse = "parse serve discovery: ";
  // Has no parse prefix, because the JSON itself was readable. 4294967295 still fits 32 bits and
  // ends here, while 4294967296 does not fit and becomes a parse failure.
  const std::string invalid = "serve discovery contains an invalid pid";
  // A repeated key is refused only when it is `pid` at the top level. Repeats of other keys, or of
  // `pid` inside a nested object, are accepted. The last row opens 200000 arrays and must meet the
  // 128-level limit as an ordinary error instead of using up the stack.
  return {
      {"SmallestValidPid", R"({"pid":2})", 2, ""},
      {"LargestValidPid", R"({"pid":2147483647})", 2147483647u, ""},
      {"OtherKeysOfAnyType", R"({"host":"127.0.0.1","port":8790,"x":[1,{"y":null}],"pid":4242,"ok":true})", 4242, ""},
      {"WhiteSpaceAround", " \n{\"pid\": 77}\t\n", 77, ""},
      {"RepeatedOtherKeys", R"({"port":1,"port":2,"pid":9})", 9, ""},
      {"RepeatedPidInsideAnotherKey", R"({"x":{"pid":1,"pid":2},"pid":5})", 5, ""},
      {"PidOne", R"({"pid":1})", 0, invalid},
      {"PidZero", R"({"pid":0})", 0, invalid},
      {"PastSignedRange", R"({"pid":2147483648})", 0, invalid},
      {"LargestUnsigned", R"({"pid":4294967295})", 0, invalid},
      {"PastUnsignedRange", R"({"pid":4294967296})", 0, parse, true},
      {"Negative", R"({"pid":-5})", 0, parse, true},
      {"Fraction", R"({"pid":42.0})", 0, parse, true},
      {"Exponent", R"({"pid":4e2})", 0, parse, true},
      {"String", R"({"pid":"42"})", 0, parse, true},
      {"Null", R"({"pid":null})", 0, parse, true},
      {"Missing", R"({"port":8790})", 0, parse + "missing field `pid`"},
      {"Duplicated", R"({"pid":42,"pid":43})", 0, parse + "duplicate field `pid`"},
      {"DuplicatedWithSameValue", R"({"pid":42,"pid":42})", 0, parse + "duplicate field `pid`"},
      {"NotAnObject", R"([42])", 0, parse, true},
      {"Empty", "", 0, parse, true},
      {"TrailingText", R"({"pid":42} x)", 0, parse, true},
      {"TwoValues", R"({"pid":42}{"pid":43})", 0, parse, true},
      {"Truncated", R"({"pid":42)", 0, parse, true},
      {"NestedTooDeeply", R"({"pid":42,"x":)" + std::string(200000, '[') + std::string(200000, ']') + "}", 0,
       parse + "the document nests deeper than 128 levels"},
  };
}

class DiscoveryRecordTest : public ::testing::TestWithParam<RecordCase> {};

TEST_P(DiscoveryRecordTest, ValidatesThePid) {
  const auto& c = GetParam();
  auto record = parse_serve_discovery(c.text);
  // An empty message marks a row that must be accepted.
  if (c.message.empty()) {
    ASSERT_TRUE(record.ok()) << record.error();
    EXPECT_EQ(record->pid, c.pid);
  } else if (c.prefix_only) {
    ASSERT_FALSE(record.ok());
    // Searching backwards from position 0 can only match at the start, so a result of 0 means the
    // error begins with the prefix.
    EXPECT_EQ(record.error().rfind(c.message, 0), 0u) << record.error();
    // The prefix alone is not enough, as some detail has to follow it.
    EXPECT_GT(record.error().size(), c.message.size());
  } else {
    ASSERT_FALSE(record.ok());
    EXPECT_EQ(record.error(), c.message);
  }
}

INSTANTIATE_TEST_SUITE_P(Records, DiscoveryRecordTest, ::testing::ValuesIn(record_cases()),
                         [](const auto& info) { return info.param.name; });

// The odd spacing and final newline would be lost if the text were rebuilt from the parsed JSON.
TEST(ReadPrivateDiscoveryTest, AnswersTheWholeTextUnchanged) {
  test::TempDir dir;
  const std::string text = "{ \"host\": \"127.0.0.1\",\n  \"pid\": 4242 }\n";
  test::write_file(dir.path() / "serve.json", text);
  auto discovery = read_private_discovery_at(dir.path() / "serve.json");
  ASSERT_TRUE(discovery.ok()) << discovery.error();
  EXPECT_EQ(discovery->text, text);
  EXPECT_EQ(discovery->record.pid, 4242u);
}

// The content is valid, so mode 0644 is the only reason to refuse. The message arrives without the
// parse prefix.
TEST(ReadPrivateDiscoveryTest, PassesTheReadersMessageOn) {
  test::TempDir dir;
  test::write_file(dir.path() / "serve.json", R"({"pid":4242})", 0644);
  auto discovery = read_private_discovery_at(dir.path() / "serve.json");
  ASSERT_FALSE(discovery.ok());
  EXPECT_EQ(discovery.error(), "serve discovery must be an owner-only, single-link file");
}

// The file has the private mode and gets past the reader, so the failure has to come from the
// parser.
TEST(ReadPrivateDiscoveryTest, EmptyFileIsAParseFailure) {
  test::TempDir dir;
  test::write_file(dir.path() / "serve.json", "");
  auto discovery = read_private_discovery_at(dir.path() / "serve.json");
  ASSERT_FALSE(discovery.ok());
  EXPECT_EQ(discovery.error().rfind("parse serve discovery: ", 0), 0u) << discovery.error();
}

}  // namespace
}  // namespace tavo::engine
