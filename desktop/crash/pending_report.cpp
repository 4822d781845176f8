/*
 * Serves the commands that show, record and discard the one pending crash report. Each command
 * opens the crash directory anew and then works through that descriptor, answering JSON null when
 * it has nothing to return. Removing a report that was sent is stricter than a plain discard: the
 * file must still hold that report and must not have been replaced in the meantime.
 */
#include "crash/pending_report.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <ctime>

#include "commands/command_args.hpp"
#include "crash/crash_draft.hpp"
#include "crash/crash_storage.hpp"

namespace tavo::crash {
namespace {

Result<OpenDirectory> crash_dir_of(const CommandContext& context) {
  if (context.app == nullptr) return fail("resolve crash report storage: no application");
  return open_crash_report_directory(*context.app);
}

// An inode number can be used again once its file is gone, so size and modification time down to
// the nanosecond must agree as well.
bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

}  // namespace

// Milliseconds since the epoch as UTC text, with three decimals in every case: 1500 gives
// "1970-01-01T00:00:01.500Z".
std::string iso_utc_text(std::uint64_t epoch_ms) {
  const auto seconds = static_cast<std::time_t>(epoch_ms / 1000);
  std::tm utc{};
  if (::gmtime_r(&seconds, &utc) == nullptr) return "";
  // tm_year counts from 1900; it is widened before the addition so that a very large year cannot
  // overflow int.
  const long long year = static_cast<long long>(utc.tm_year) + 1900;
  char text[64];
  // Years past 9999 take the expanded form with a sign and six digits.
  const char* year_format = year <= 9999 ? "%04lld" : "+%06lld";
  int used = std::snprintf(text, sizeof text, year_format, year);
  // Continues where the year ended, overwriting its terminator. tm_mon starts at 0, hence the 1
  // added.
  std::snprintf(text + used, sizeof text - used, "-%02d-%02dT%02d:%02d:%02d.%03" PRIu64 "Z", utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, epoch_ms % 1000);
  return text;
}

Status discard_pending_crash_report_in(const OpenDirectory& crash_dir) {
  if (::unlinkat(crash_dir.fd(), kPendingReportName, 0) != 0 && errno != ENOENT)
    return fail(system_message("discard pending crash report", errno));
  return {};
}

Status discard_sent_crash_report_in(const OpenDirectory& crash_dir, const std::string& fingerprint,
                                    const std::string& occurred_at) {
  // Taken before the report is read. If the file is replaced between this and the read, the later
  // comparison sees two different files and leaves the new one alone.
  struct stat before {};
  if (::fstatat(crash_dir.fd(), kPendingReportName, &before, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return {};
    return fail(system_message("discard pending crash report", errno));
  }
  auto pending = pending_crash_report_in(crash_dir);
  if (!pending) return std::move(pending).take_error();
  if (!*pending) return {};
  const auto& draft = **pending;
  // The time is compared as text, so occurred_at must have the exact form iso_utc_text writes: a
  // time ending in "01.5Z" does not match "01.500Z". A different report stays, and that counts as
  // success.
  if (draft.fingerprint != fingerprint || iso_utc_text(draft.occurred_at_ms) != occurred_at) return {};
  // Every write replaces the file by a rename, so a report written since
  // the read is another file here, and stays.
  struct stat now {};
  if (::fstatat(crash_dir.fd(), kPendingReportName, &now, AT_SYMLINK_NOFOLLOW) != 0 || !same_file(before, now))
    return {};
  return discard_pending_crash_report_in(crash_dir);
}

CommandOutcome pending_crash_report_command(const CommandContext& context, const Json&) {
  auto dir = crash_dir_of(context);
  if (!dir) return std::move(dir).take_error();
  auto pending = pending_crash_report_in(*dir);
  if (!pending) return std::move(pending).take_error();
  if (!*pending) return Json(nullptr);
  return Json(draft_to_json(**pending));
}

CommandOutcome record_renderer_failure_command(const CommandContext& context, const Json& args) {
  const CommandArgs read("record_renderer_failure", args);
  // Both arguments are read before the directory is opened, so a malformed call leaves storage
  // untouched.
  auto error_name = read.required<std::string>("errorName");
  if (!error_name) return std::move(error_name).take_error();
  auto component_names = read.required<std::vector<std::string>>("componentNames");
  if (!component_names) return std::move(component_names).take_error();
  const auto draft = renderer_failure_draft(error_name.value(), component_names.value(), epoch_ms_now());
  auto dir = crash_dir_of(context);
  if (!dir) return std::move(dir).take_error();
  // Written without looking for a waiting report, so the newest renderer failure takes its place.
  // The scan for stale markers does the reverse and keeps a report already there.
  if (auto written = write_private_crash_json_in(*dir, kPendingReportName, draft); !written) {
    return std::move(written).take_error();
  }
  return Json(nullptr);
}

// Removes whatever report is pending, with no comparison of fingerprint or time; having none is a
// success too.
CommandOutcome discard_pending_crash_report_command(const CommandContext& context, const Json&) {
  auto dir = crash_dir_of(context);
  if (!dir) return std::move(dir).take_error();
  if (auto discarded = discard_pending_crash_report_in(*dir); !discarded) return std::move(discarded).take_error();
  return Json(nullptr);
}

}  // namespace tavo::crash
