/*
 * Covers the data that crosses the wire in both directions: the submission sent to the intake and
 * the receipt it returns. A submission is decoded from an object or a positional array, checked
 * against the field limits and written as compact JSON in a fixed key order. A receipt is decoded
 * first and then judged for acceptance as a separate step. The cases sit on both sides of the
 * limits, so a limit that moves by one breaks a test.
 */
#include "crash/crash_submission.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace tavo::crash {
namespace {

using Json = nlohmann::ordered_json;

// Filled by position, so the values must follow the declaration order of the struct, which is also
// the key order of the JSON body. It must stay valid, because the rule cases below start from it
// and change one field.
DesktopCrashSubmission valid_submission() {
  return {1,
          1,
          "1.2.1",
          "1.2.0",
          "linux",
          "x86_64",
          "renderer_exception",
          "2026-01-01T00:00:00.123Z",
          std::string(64, 'a'),
          "TypeError reached the Tavo renderer recovery boundary",
          "",
          {"Composer"}};
}

// Here n counts units and not bytes: with a three-byte unit, 48 repeats make 144 bytes.
std::string repeat(const std::string& unit, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += unit;
  return out;
}

TEST(ValidateCrashSubmission, FieldRules) {
  // Tells a limit in code points from one in bytes. An engine version of 48 of these is 144 bytes
  // long and still passes, and a summary of 500 is 1500 bytes.
  const std::string zhong = "\xe4\xb8\xad";  // three bytes, one code point
  struct Case {
    std::string name;
    std::function<void(DesktopCrashSubmission&)> change;
    bool valid;
  };
  // The app version must not be empty while the engine version may be, and an empty context entry
  // is allowed although an empty summary is not. Platform, arch, kind and fingerprint are matched
  // by case. For the note, 1200 code points pass and 1201 fail; for the context, 12 entries of 80
  // pass, while 13 entries or one of 81 fail.
  const std::vector<Case> cases = {
      {"as sent", [](auto&) {}, true},
      {"report version 2", [](auto& s) { s.report_version = 2; }, false},
      {"consent version 0", [](auto& s) { s.consent_version = 0; }, false},
      {"empty app version", [](auto& s) { s.app_version = ""; }, false},
      {"49 code point app version", [](auto& s) { s.app_version = std::string(49, '1'); }, false},
      {"empty engine version", [](auto& s) { s.engine_version = ""; }, true},
      {"48 wide engine version", [&](auto& s) { s.engine_version = repeat(zhong, 48); }, true},
      {"platform in capitals", [](auto& s) { s.platform = "Linux"; }, false},
      {"macos", [](auto& s) { s.platform = "macos"; }, true},
      {"arch aarch64", [](auto& s) { s.arch = "aarch64"; }, true},
      {"arch X86_64", [](auto& s) { s.arch = "X86_64"; }, false},
      {"renderer_unresponsive", [](auto& s) { s.kind = "renderer_unresponsive"; }, true},
      {"kind in capitals", [](auto& s) { s.kind = "Unclean_exit"; }, false},
      {"upper-case fingerprint", [](auto& s) { s.fingerprint = std::string(64, 'A'); }, false},
      {"63 digit fingerprint", [](auto& s) { s.fingerprint = std::string(63, 'a'); }, false},
      {"65 digit fingerprint", [](auto& s) { s.fingerprint = std::string(65, 'a'); }, false},
      {"empty occurredAt", [](auto& s) { s.occurred_at = ""; }, false},
      {"41 code point occurredAt", [](auto& s) { s.occurred_at = std::string(41, '1'); }, false},
      {"empty summary", [](auto& s) { s.summary = ""; }, false},
      {"500 code point summary", [&](auto& s) { s.summary = repeat(zhong, 500); }, true},
      {"1200 code point note", [&](auto& s) { s.user_description = repeat(zhong, 1200); }, true},
      {"1201 code point note", [](auto& s) { s.user_description = std::string(1201, 'n'); }, false},
      {"12 entries of 80", [&](auto& s) { s.context.assign(12, repeat(zhong, 80)); }, true},
      {"13 entries", [](auto& s) { s.context.assign(13, "C"); }, false},
      {"one entry of 81", [](auto& s) { s.context = {std::string(81, 'c')}; }, false},
      {"an empty entry", [](auto& s) { s.context = {""}; }, true},
  };
  for (const auto& c : cases) {
    // A fresh copy for each case, so that no change carries over to the next.
    auto s = valid_submission();
    c.change(s);
    const auto result = validate_crash_submission(s);
    EXPECT_EQ(result.ok(), c.valid) << c.name;
    if (!result.ok()) {
      // One message serves all the rules, so it cannot tell which field was refused; the case name
      // does that here.
      EXPECT_EQ(result.error(), "crash report contains unsupported or oversized fields");
    }
  }
}

TEST(DecodeCrashSubmission, ObjectOrArrayOfTwelve) {
  const std::string body = submission_body(valid_submission());
  // Spelled out in full because key order and spacing are part of what is sent, and the round
  // trips below compare against this text.
  EXPECT_EQ(body,
            R"({"reportVersion":1,"consentVersion":1,"appVersion":"1.2.1","engineVersion":"1.2.0","platform":"linux",)"
            R"("arch":"x86_64","kind":"renderer_exception","occurredAt":"2026-01-01T00:00:00.123Z",)"
            R"("fingerprint":")" +
                std::string(64, 'a') +
                R"(","summary":"TypeError reached the Tavo renderer recovery boundary","userDescription":"",)"
                R"("context":["Composer"]})");
  Json object = Json::parse(body);
  // An unknown key is ignored, and it is gone again when the submission is written back.
  object["extra"] = 1;
  auto from_object = decode_crash_submission(object);
  ASSERT_TRUE(from_object.ok()) << from_object.error();
  EXPECT_EQ(submission_body(*from_object), body);

  Json array = Json::array();
  const Json parsed = Json::parse(body);
  // Iterating an object yields its values, and the ordered type yields them in the order of the
  // body. A type that sorts its keys would put appVersion first and scramble the positions.
  for (const auto& value : parsed) array.push_back(value);
  auto from_array = decode_crash_submission(array);
  ASSERT_TRUE(from_array.ok()) << from_array.error();
  EXPECT_EQ(submission_body(*from_array), body);

  struct Case {
    std::function<void(Json&)> change;
    std::string error;
  };
  // The versions are read as u8, so 256 is one past the largest value, 255, and -1 is below the
  // smallest. These are decoding errors that name the offending value, unlike the single message
  // that validation gives.
  const std::vector<Case> cases = {
      {[](Json& j) { j.erase("kind"); }, "missing field `kind`"},
      {[](Json& j) { j["reportVersion"] = 256; }, "invalid value: integer `256`, expected u8"},
      {[](Json& j) { j["reportVersion"] = -1; }, "invalid value: integer `-1`, expected u8"},
      {[](Json& j) { j["summary"] = nullptr; }, "invalid type: null, expected a string"},
      {[](Json& j) { j["context"] = Json::array({1}); }, "invalid type: integer `1`, expected a string"},
      {[](Json& j) {
         // Replaces the whole object: an array is accepted only with all twelve elements, and the
         // error reports the 2 it found.
         j = Json::array({1, 1});
       },
       "invalid length 2, expected struct DesktopCrashSubmission with 12 elements"},
  };
  for (const auto& c : cases) {
    Json j = Json::parse(body);
    c.change(j);
    auto decoded = decode_crash_submission(j);
    ASSERT_FALSE(decoded.ok()) << c.error;
    EXPECT_EQ(decoded.error(), c.error);
  }
}

TEST(CrashReceipt, DecodingAndAcceptance) {
  struct Case {
    std::string body;
    bool accepted;
  };
  const std::string id80(80, 'i');
  // The count is a u32: 4294967295 passes and 4294967296 does not. An id of 80 characters passes
  // and the same id with one more i fails, while an empty id and a count of 0 are accepted.
  // Surrounding whitespace and unknown keys are tolerated, but a repeated key or text after the
  // value is not.
  const std::vector<Case> cases = {
      {R"({"reportId":"r","status":"received","occurrenceCount":1})", true},
      {R"( ["r","received",4294967295] )", true},
      {R"({"reportId":"","status":"received","occurrenceCount":0,"more":[1]})", true},
      {R"({"reportId":")" + id80 + R"(","status":"received","occurrenceCount":1})", true},
      {R"({"reportId":")" + id80 + R"(i","status":"received","occurrenceCount":1})", false},
      {R"({"reportId":"r","status":"Received","occurrenceCount":1})", false},
      {R"({"reportId":"r","status":"received","occurrenceCount":-1})", false},
      {R"({"reportId":"r","status":"received","occurrenceCount":4294967296})", false},
      {R"({"reportId":"r","status":"received"})", false},
      {R"({"reportId":"r","reportId":"s","status":"received","occurrenceCount":1})", false},
      {R"({"reportId":"r","status":"received","occurrenceCount":1} x)", false},
      {"", false},
  };
  for (const auto& c : cases) {
    auto receipt = decode_crash_receipt(c.body);
    // A case passes only when the body decodes and the receipt is then acceptable, so false does
    // not say which of the two steps refused it.
    EXPECT_EQ(receipt.ok() && receipt_is_acceptable(*receipt), c.accepted) << c.body;
  }
  // The keys arrive in another order than they are written, which shows that the output follows
  // the receipt's own order.
  auto receipt = decode_crash_receipt(R"({"occurrenceCount":2,"status":"received","reportId":"r"})");
  ASSERT_TRUE(receipt.ok());
  EXPECT_EQ(receipt_to_json(*receipt).dump(), R"({"reportId":"r","status":"received","occurrenceCount":2})");
}

}  // namespace
}  // namespace tavo::crash
