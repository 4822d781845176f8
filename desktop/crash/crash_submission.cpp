/*
 * Converts crash submissions and receipts between JSON and their records, and holds the rules a
 * submission must meet. Decoding first lines up the fields in a fixed order, then passes each to a
 * typed reader, and the first failure ends it with that reader's reason. Decoding checks only
 * presence, type and integer range; lengths and permitted words are left to
 * validate_crash_submission, so a decoded submission is not yet an acceptable one.
 */
#include "crash/crash_submission.hpp"

#include <array>
#include <limits>
#include <span>
#include <string_view>

#include "commands/command_args.hpp"
#include "crash/strict_json.hpp"

namespace tavo::crash {
namespace {

using Json = nlohmann::ordered_json;

// The order matters: decode_crash_submission reads places 0 and 1 as numbers, 2 to 10 as texts and
// 11 as a list. It is also the order expected of a submission sent as an array.
constexpr std::array<const char*, 12> kSubmissionKeys = {
    "reportVersion", "consentVersion", "appVersion",  "engineVersion", "platform",        "arch",
    "kind",          "occurredAt",     "fingerprint", "summary",       "userDescription", "context"};

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): "é" is C3 A9 and counts once.
// Whether the text is valid UTF-8 is not checked.
std::size_t code_points(std::string_view text) {
  std::size_t count = 0;
  for (const unsigned char c : text) count += (c & 0xC0) != 0x80;
  return count;
}

// Both bounds are inclusive and in code points, so 48 times "é" meets a limit of 48 although it
// takes 96 bytes.
bool within(std::string_view text, std::size_t least, std::size_t most) {
  const auto n = code_points(text);
  return n >= least && n <= most;
}

bool one_of(std::string_view value, std::initializer_list<std::string_view> allowed) {
  for (auto a : allowed) {
    if (value == a) return true;
  }
  return false;
}

bool lower_hex64(std::string_view text) {
  if (text.size() != 64) return false;
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

Error type_error(const Json& value, std::string_view expected) {
  return fail("invalid type: " + describe_json_value(value) + ", expected " + std::string(expected));
}

// Keeps two failures apart: for a u8, 1.0 or "1" is an invalid type, while 300 or -1 is an invalid
// value.
template <class Unsigned>
Result<Unsigned> read_unsigned(const Json& value, std::string_view expected) {
  if (!value.is_number_integer()) return type_error(value, expected);
  // The sign is settled first, because reading -1 as an unsigned 64-bit number would give a huge
  // positive one.
  const bool non_negative = value.is_number_unsigned() || value.get<std::int64_t>() >= 0;
  if (non_negative && value.get<std::uint64_t>() <= std::numeric_limits<Unsigned>::max()) {
    return static_cast<Unsigned>(value.get<std::uint64_t>());
  }
  return fail("invalid value: " + describe_json_value(value) + ", expected " + std::string(expected));
}

Result<std::string> read_text(const Json& value) {
  if (!value.is_string()) return type_error(value, "a string");
  return value.get<std::string>();
}

// One entry that is not a string fails the whole list; an empty list is fine.
Result<std::vector<std::string>> read_texts(const Json& value) {
  if (!value.is_array()) return type_error(value, "a sequence");
  std::vector<std::string> texts;
  for (const auto& entry : value) {
    auto text = read_text(entry);
    if (!text) return std::move(text).take_error();
    texts.push_back(std::move(text).value());
  }
  return texts;
}

// The fields in record order, from an object's keys or an array's places.
Result<std::vector<const Json*>> fields_of(const Json& value, std::span<const char* const> keys,
                                           std::string_view record) {
  // Holds pointers into value, not copies, so value must outlive the result and stay unchanged
  // while it is used.
  std::vector<const Json*> fields;
  if (value.is_object()) {
    // Walks the expected keys, not the object's own, so extra keys go unnoticed and the first
    // absent one in record order is the one reported.
    for (const char* key : keys) {
      auto found = value.find(key);
      if (found == value.end()) return fail("missing field `" + std::string(key) + "`");
      fields.push_back(&*found);
    }
    return fields;
  }
  if (value.is_array()) {
    // Places carry no names, so the count must match exactly: 11 values for a submission are
    // refused, not read with the last one missing.
    if (value.size() != keys.size()) {
      return fail("invalid length " + std::to_string(value.size()) + ", expected struct " + std::string(record) +
                  " with " + std::to_string(keys.size()) + " elements");
    }
    for (const auto& entry : value) fields.push_back(&entry);
    return fields;
  }
  return type_error(value, "struct " + std::string(record));
}

}  // namespace

Result<DesktopCrashSubmission> decode_crash_submission(const Json& value) {
  auto fields = fields_of(value, kSubmissionKeys, "DesktopCrashSubmission");
  if (!fields) return std::move(fields).take_error();
  const auto& f = fields.value();
  DesktopCrashSubmission s;
  auto report_version = read_unsigned<std::uint8_t>(*f[0], "u8");
  if (!report_version) return std::move(report_version).take_error();
  auto consent_version = read_unsigned<std::uint8_t>(*f[1], "u8");
  if (!consent_version) return std::move(consent_version).take_error();
  s.report_version = *report_version;
  s.consent_version = *consent_version;
  // Targets in the order of keys 2 to 10. They point into s, so a new text field must be put at
  // the same place here and in kSubmissionKeys.
  std::array<std::string*, 9> texts = {&s.app_version, &s.engine_version, &s.platform,
                                       &s.arch,        &s.kind,           &s.occurred_at,
                                       &s.fingerprint, &s.summary,        &s.user_description};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // The offset skips the two version numbers: i = 0 reads appVersion at place 2, and i = 8 reads
    // userDescription at place 10.
    auto text = read_text(*f[i + 2]);
    if (!text) return std::move(text).take_error();
    *texts[i] = std::move(text).value();
  }
  auto context = read_texts(*f[11]);
  if (!context) return std::move(context).take_error();
  s.context = std::move(context).value();
  return s;
}

// Every breach gives the same message, so the caller does not learn which field failed. The engine
// version, the user description and single context entries may be empty; the other texts may not.
Status validate_crash_submission(const DesktopCrashSubmission& s) {
  const bool valid = s.report_version == 1 && s.consent_version == 1 && within(s.app_version, 1, 48) &&
                     within(s.engine_version, 0, 48) && one_of(s.platform, {"macos", "linux", "windows"}) &&
                     one_of(s.arch, {"arm64", "aarch64", "x86_64"}) &&
                     one_of(s.kind, {"unclean_exit", "renderer_exception", "renderer_unresponsive"}) &&
                     lower_hex64(s.fingerprint) && within(s.occurred_at, 1, 40) && within(s.summary, 1, 500) &&
                     within(s.user_description, 0, 1200) && s.context.size() <= 12;
  if (!valid) return fail(kInvalidSubmission);
  // At most 12 entries get this far, since the list's size was tested above.
  for (const auto& entry : s.context) {
    if (!within(entry, 0, 80)) return fail(kInvalidSubmission);
  }
  return {};
}

// Insertion order becomes key order in the ordered JSON type. The keys are spelled out again here,
// so a new field has to be added both here and in kSubmissionKeys.
std::string submission_body(const DesktopCrashSubmission& s) {
  Json body = Json::object();
  body["reportVersion"] = s.report_version;
  body["consentVersion"] = s.consent_version;
  body["appVersion"] = s.app_version;
  body["engineVersion"] = s.engine_version;
  body["platform"] = s.platform;
  body["arch"] = s.arch;
  body["kind"] = s.kind;
  body["occurredAt"] = s.occurred_at;
  body["fingerprint"] = s.fingerprint;
  body["summary"] = s.summary;
  body["userDescription"] = s.user_description;
  body["context"] = s.context;
  // dump() throws on text that is not valid UTF-8, so every text must be valid by this point.
  return body.dump();
}

Result<DesktopCrashReceipt> decode_crash_receipt(const std::string& body) {
  auto doc = parse_strict_json(body);
  if (!doc) return std::move(doc).take_error();
  static constexpr std::array<const char*, 3> keys = {"reportId", "status", "occurrenceCount"};
  auto fields = fields_of(doc.value(), keys, "DesktopCrashReceipt");
  if (!fields) return std::move(fields).take_error();
  DesktopCrashReceipt receipt;
  auto id = read_text(*fields.value()[0]);
  if (!id) return std::move(id).take_error();
  auto status = read_text(*fields.value()[1]);
  if (!status) return std::move(status).take_error();
  // Read with its range checked, so 4294967296 is refused instead of wrapping to 0.
  auto count = read_unsigned<std::uint32_t>(*fields.value()[2], "u32");
  if (!count) return std::move(count).take_error();
  receipt.report_id = std::move(id).value();
  receipt.status = std::move(status).value();
  receipt.occurrence_count = *count;
  return receipt;
}

bool receipt_is_acceptable(const DesktopCrashReceipt& receipt) {
  // The id is measured in bytes, unlike the code point limits for submissions: 41 times "é" is 82
  // bytes and too long.
  return receipt.report_id.size() <= 80 && receipt.status == "received";
}

Json receipt_to_json(const DesktopCrashReceipt& receipt) {
  Json out = Json::object();
  out["reportId"] = receipt.report_id;
  out["status"] = receipt.status;
  out["occurrenceCount"] = receipt.occurrence_count;
  return out;
}

}  // namespace tavo::crash
