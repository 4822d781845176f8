#pragma once
// Sending one crash report to the crash-report intake: one HTTPS POST, no
// retry, HTTPS also for every redirect, and one time limit for the whole
// exchange.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "common/result.hpp"
#include "crash/crash_submission.hpp"

namespace tavo::crash {

struct IntakeOptions {
  // The intake's HTTPS origin; the report goes to its crash-report path.
  std::string origin;
  // Trust only this CA bundle instead of the system store (tests).
  std::optional<std::filesystem::path> ca_file;
  std::chrono::milliseconds time_limit{12'000};
};

// The intake configured for this build (the test build may point it at a
// loopback server).
IntakeOptions configured_intake();

// The checked receipt, or one of the command's fixed messages.
Result<DesktopCrashReceipt> send_crash_report(const IntakeOptions& options, const DesktopCrashSubmission& report);

}  // namespace tavo::crash
