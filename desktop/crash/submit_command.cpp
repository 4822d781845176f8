/*
 * Turns the command's JSON into a checked submission, sends it and clears the local copy.
 * Decoding, validation and sending run in that order, and a failure in one ends the command, so
 * the pending report is touched only after the intake has given a receipt. That receipt, as JSON,
 * is the command's answer.
 */
#include "crash/submit_command.hpp"

#include <cstdio>

#include "crash/crash_storage.hpp"
#include "crash/crash_submission.hpp"
#include "crash/pending_report.hpp"

namespace tavo::crash {
namespace {

Error invalid_report(const std::string& reason) {
  return fail("invalid args `report` for command `submit_crash_report`: " + reason);
}

// The intake has the report: a local removal that fails is only logged, as
// failing the call would have the user send the same report again.
void discard_sent_report(const CommandContext& context, const DesktopCrashSubmission& sent) {
  // Without an application there is no directory to open; the command still answers with its
  // receipt.
  if (context.app == nullptr) return;
  auto dir = open_crash_report_directory(*context.app);
  Status discarded = dir ? discard_sent_crash_report_in(*dir, sent.fingerprint, sent.occurred_at)
                         : Status(std::move(dir).take_error());
  if (!discarded) std::fprintf(stderr, "the sent crash report stays pending: %s\n", discarded.error().c_str());
}

}  // namespace

CommandOutcome submit_crash_report_to(const IntakeOptions& intake, const CommandContext& context, const Json& args) {
  if (!args.is_object() || !args.contains("report")) {
    return invalid_report("command submit_crash_report missing required key report");
  }
  auto report = decode_crash_submission(args["report"]);
  if (!report) return invalid_report(report.error());
  // Unlike a missing or undecodable report, one that breaks a validation rule is answered with the
  // validator's own error, without the `invalid args` prefix.
  if (auto valid = validate_crash_submission(report.value()); !valid) return std::move(valid).take_error();
  auto receipt = send_crash_report(intake, report.value());
  if (!receipt) return std::move(receipt).take_error();
  discard_sent_report(context, report.value());
  return Json(receipt_to_json(receipt.value()));
}

CommandOutcome submit_crash_report_command(const CommandContext& context, const Json& args) {
  return submit_crash_report_to(configured_intake(), context, args);
}

}  // namespace tavo::crash
