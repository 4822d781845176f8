#pragma once
// A crash report the user agreed to send: its record, the field rules that
// hold before anything leaves the machine, and the intake's receipt.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/result.hpp"

namespace tavo::crash {

struct DesktopCrashSubmission {
  std::uint8_t report_version = 0;
  std::uint8_t consent_version = 0;
  std::string app_version;
  std::string engine_version;
  std::string platform;
  std::string arch;
  std::string kind;
  std::string occurred_at;
  std::string fingerprint;
  std::string summary;
  std::string user_description;
  std::vector<std::string> context;
};

struct DesktopCrashReceipt {
  std::string report_id;
  std::string status;
  std::uint32_t occurrence_count = 0;
};

inline constexpr const char* kInvalidSubmission = "crash report contains unsupported or oversized fields";

// An object with the twelve keys (others ignored), or an array of the
// twelve values in order. The message is the reason alone, in the bridge's
// wording ("missing field `kind`").
Result<DesktopCrashSubmission> decode_crash_submission(const nlohmann::ordered_json& value);

Status validate_crash_submission(const DesktopCrashSubmission& submission);

// The request body: compact, keys in the record's order.
std::string submission_body(const DesktopCrashSubmission& submission);

// The intake's reply body: an object with the three keys (others ignored,
// none repeated) or an array of the three values. Only decoding is checked.
Result<DesktopCrashReceipt> decode_crash_receipt(const std::string& body);

// A receipt is accepted when its status is "received" and its id at most
// 80 bytes.
bool receipt_is_acceptable(const DesktopCrashReceipt& receipt);

nlohmann::ordered_json receipt_to_json(const DesktopCrashReceipt& receipt);

}  // namespace tavo::crash
