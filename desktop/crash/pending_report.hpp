#pragma once
// The front-end commands of the pending crash report, and the removal that
// ends a successful submission.
#include <filesystem>
#include <string>

#include "commands/command.hpp"
#include "common/open_directory.hpp"
#include "common/result.hpp"

namespace tavo::crash {

// Removes the pending report in the crash-reports directory; none is fine.
Status discard_pending_crash_report_in(const OpenDirectory& crash_dir);

// Removes the pending report only while it is still the one that was sent
// (same fingerprint and crash time), so a renderer failure recorded while a
// submission was on its way survives it.
Status discard_sent_crash_report_in(const OpenDirectory& crash_dir, const std::string& fingerprint,
                                    const std::string& occurred_at);

// The crash time as the front end sends it: ISO 8601 in UTC with milliseconds.
std::string iso_utc_text(std::uint64_t epoch_ms);

CommandOutcome pending_crash_report_command(const CommandContext& context, const Json& args);
CommandOutcome record_renderer_failure_command(const CommandContext& context, const Json& args);
CommandOutcome discard_pending_crash_report_command(const CommandContext& context, const Json& args);

}  // namespace tavo::crash
