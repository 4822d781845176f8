/*
 * Builds crash reports, stores them as JSON and reads them back. The two builders combine fixed
 * texts with cleaned identifiers, then hash the identifying fields into a fingerprint. Writing
 * serialises a draft, checks its size, stages it and installs it under its final name. Reading
 * inspects the file, reads it within a bound, parses it and checks the required fields before a
 * draft comes out. The path forms and the open-directory forms meet in shared helpers, so they
 * follow the same steps.
 */
#include "crash/crash_draft.hpp"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "common/managed_files.hpp"
#include "common/private_files.hpp"
#include "common/unique_fd.hpp"
#include "common/versions.hpp"
#include "crash/crash_storage.hpp"
#include "crash/strict_json.hpp"

namespace tavo::crash {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kPlatform = "linux";
constexpr std::string_view kArch = "x86_64";
constexpr std::size_t kIdentifierMax = 64;

// Accepts an integer from 0 to max. Wrong types and wrong values get different messages: 1.0 fails
// as a type, while 256 against a maximum of 255 fails as a value.
Result<std::uint64_t> unsigned_field(const Json& value, std::string_view key, std::uint64_t max, const char* type) {
  if (!value.is_number_integer()) return fail("invalid type for field `" + std::string(key) + "`, expected " + type);
  // The JSON library stores signed and unsigned integers apart, so a signed value must be shown to
  // be non-negative before it is read as unsigned; -1 falls through to the error.
  if (value.is_number_unsigned() || value.get<std::int64_t>() >= 0) {
    const auto n = value.get<std::uint64_t>();
    if (n <= max) return n;
  }
  return fail("invalid value " + value.dump() + " for field `" + std::string(key) + "`, expected " + type);
}

Result<std::string> text_field(const Json& value, std::string_view key) {
  if (!value.is_string()) return fail("invalid type for field `" + std::string(key) + "`, expected a string");
  return value.get<std::string>();
}

// Turns a parsed document into a draft, stopping at the first fault. Keys outside the list are
// ignored.
Result<DesktopCrashDraft> draft_from_json(const Json& doc) {
  if (!doc.is_object()) return fail("invalid type, expected struct DesktopCrashDraft");
  static const std::array<const char*, 10> keys = {"reportVersion", "consentVersion", "appVersion",   "platform",
                                                   "arch",          "kind",           "occurredAtMs", "fingerprint",
                                                   "summary",       "context"};
  // Must come before the lookups below: on a const document, operator[] with an absent key is
  // undefined behaviour. When several fields are missing, the first in this list is named.
  for (const char* key : keys) {
    if (!doc.contains(key)) return fail("missing field `" + std::string(key) + "`");
  }
  DesktopCrashDraft draft;
  auto report = unsigned_field(doc["reportVersion"], "reportVersion", 255, "u8");
  if (!report) return std::move(report).take_error();
  auto consent = unsigned_field(doc["consentVersion"], "consentVersion", 255, "u8");
  if (!consent) return std::move(consent).take_error();
  auto occurred = unsigned_field(doc["occurredAtMs"], "occurredAtMs", UINT64_MAX, "u64");
  if (!occurred) return std::move(occurred).take_error();
  // The maximum of 255 passed above makes these narrowing casts lossless.
  draft.report_version = static_cast<std::uint8_t>(*report);
  draft.consent_version = static_cast<std::uint8_t>(*consent);
  draft.occurred_at_ms = *occurred;
  // Pairs each key with the address of its member, so one loop fills all six. The pointers refer
  // to the local draft and are used before it is returned.
  const std::array<std::pair<const char*, std::string*>, 6> texts = {{{"appVersion", &draft.app_version},
                                                                      {"platform", &draft.platform},
                                                                      {"arch", &draft.arch},
                                                                      {"kind", &draft.kind},
                                                                      {"fingerprint", &draft.fingerprint},
                                                                      {"summary", &draft.summary}}};
  for (const auto& [key, target] : texts) {
    auto text = text_field(doc[key], key);
    if (!text) return std::move(text).take_error();
    *target = std::move(text).value();
  }
  const Json& context = doc["context"];
  if (!context.is_array()) return fail("invalid type for field `context`, expected a sequence");
  // A single entry that is not a string rejects the whole report.
  for (const auto& entry : context) {
    auto text = text_field(entry, "context");
    if (!text) return std::move(text).take_error();
    draft.context.push_back(std::move(text).value());
  }
  return draft;
}

}  // namespace

Json draft_to_json(const DesktopCrashDraft& draft) {
  // An ordered_json object keeps insertion order, so the order of these assignments is the order
  // of keys in the output.
  Json out = Json::object();
  out["reportVersion"] = draft.report_version;
  out["consentVersion"] = draft.consent_version;
  out["appVersion"] = draft.app_version;
  out["platform"] = draft.platform;
  out["arch"] = draft.arch;
  out["kind"] = draft.kind;
  out["occurredAtMs"] = draft.occurred_at_ms;
  out["fingerprint"] = draft.fingerprint;
  out["summary"] = draft.summary;
  out["context"] = draft.context;
  return out;
}

std::string hex_sha256(const std::vector<std::string>& texts) {
  static const bool sodium_ready = sodium_init() >= 0;
  (void)sodium_ready;  // hashing needs none of what could fail to start
  crypto_hash_sha256_state state;
  crypto_hash_sha256_init(&state);
  const unsigned char zero = 0;
  for (const auto& text : texts) {
    crypto_hash_sha256_update(&state, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    crypto_hash_sha256_update(&state, &zero, 1);
  }
  std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
  crypto_hash_sha256_final(&state, digest.data());
  // Two digits per byte plus the NUL that sodium_bin2hex appends: 32 * 2 + 1 = 65.
  char hex[crypto_hash_sha256_BYTES * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, digest.data(), digest.size());
  return hex;
}

std::string safe_crash_identifier(std::string_view value, std::string_view fallback) {
  // Only ASCII is kept, so walking bytes keeps exactly the code points a
  // walk of code points would: no byte of a longer sequence is ASCII.
  std::string kept;
  for (const char c : value) {
    // The limit counts kept characters, not input characters, so dropped ones use up no room.
    // "Type Error!" becomes "TypeError".
    if (kept.size() == kIdentifierMax) break;
    const bool ascii_word = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (ascii_word || c == '.' || c == '_' || c == '-') kept.push_back(c);
  }
  return kept.empty() ? std::string(fallback) : kept;
}

DesktopCrashDraft unclean_exit_draft(std::uint64_t occurred_at_ms) {
  const std::string version(desktop_version);
  // Positional initialisation: the values must follow the member order of DesktopCrashDraft. The
  // fingerprint slot starts empty because its hash is taken from the other members.
  DesktopCrashDraft draft{1,
                          1,
                          version,
                          std::string(kPlatform),
                          std::string(kArch),
                          "unclean_exit",
                          occurred_at_ms,
                          "",
                          "The previous Tavo Desktop run did not close normally",
                          {}};
  // The time is left out, so repeated unclean exits of the same version on the same platform share
  // one fingerprint.
  draft.fingerprint = hex_sha256({draft.kind, version, draft.platform, draft.arch});
  return draft;
}

DesktopCrashDraft renderer_failure_draft(std::string_view error_name, const std::vector<std::string>& component_names,
                                         std::uint64_t occurred_at_ms) {
  const std::string version(desktop_version);
  // The name is cleaned before it is used, so the summary and the fingerprint both see the same
  // restricted text.
  const std::string name = safe_crash_identifier(error_name, "Error");
  std::vector<std::string> components;
  std::string joined;
  // Names past the first 12 are dropped from both the context and the fingerprint.
  for (std::size_t i = 0; i < component_names.size() && i < kMaxContextEntries; ++i) {
    components.push_back(safe_crash_identifier(component_names[i], "Component"));
    // Cleaned names cannot contain a comma, so the joined text shows without doubt where one name
    // ends and the next begins.
    if (i > 0) joined += ",";
    joined += components.back();
  }
  DesktopCrashDraft draft{1,
                          1,
                          version,
                          std::string(kPlatform),
                          std::string(kArch),
                          "renderer_exception",
                          occurred_at_ms,
                          "",
                          name + " reached the Tavo renderer recovery boundary",
                          components};
  // Includes the error name and the component list, so failures in different components get
  // different fingerprints, while the time again plays no part.
  draft.fingerprint = hex_sha256({draft.kind, version, draft.platform, draft.arch, name, joined});
  return draft;
}

namespace {

// Resolves the name against dir_fd. The result has three outcomes: an empty optional when nothing
// is there, a draft when the report is good, and an error for everything else.
Result<std::optional<DesktopCrashDraft>> read_pending_report(int dir_fd, const std::filesystem::path& name) {
  struct stat st {};
  // Looks at the entry itself and does not follow a link, so a symbolic link fails the
  // regular-file test below even if its target is a good report.
  if (::fstatat(dir_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    // A missing parent directory also gives ENOENT and therefore also counts as no report.
    if (errno == ENOENT) return std::optional<DesktopCrashDraft>{};
    return fail(system_message("inspect pending crash report", errno));
  }
  // Turns away directories, pipes and oversized files before any attempt to read them. A file of
  // exactly 16384 bytes is still accepted.
  if (!S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) > kPendingReportMaxBytes) {
    return fail("pending crash report is not a bounded regular file");
  }
  // The read itself refuses a link or a file grown past the bound since.
  auto bytes = read_bounded_regular_file_at(dir_fd, name, kPendingReportMaxBytes);
  if (!bytes) return fail("read pending crash report: " + bytes.error());
  auto doc = parse_strict_json(bytes.value());
  if (!doc) return fail("parse pending crash report: " + doc.error());
  auto draft = draft_from_json(doc.value());
  if (!draft) return fail("parse pending crash report: " + draft.error());
  return std::optional<DesktopCrashDraft>(std::move(draft).value());
}

}  // namespace

Result<std::optional<DesktopCrashDraft>> pending_crash_report_at(const std::filesystem::path& path) {
  // AT_FDCWD makes a relative path start at the working directory; an absolute path ignores it.
  return read_pending_report(AT_FDCWD, path);
}

Result<std::optional<DesktopCrashDraft>> pending_crash_report_in(const OpenDirectory& dir) {
  // The lookup starts from the held descriptor, so it stays in that directory even if the
  // directory is renamed meanwhile.
  return read_pending_report(dir.fd(), kPendingReportName);
}

Status write_private_crash_json(const std::filesystem::path& path, const DesktopCrashDraft& draft) {
  const auto parent = path.parent_path();
  // A bare name such as "report.json" has no parent and is refused, as is a path ending in a
  // slash, which has no file name.
  if (parent.empty() || !path.has_filename()) return fail("crash report path has no parent");
  auto dir = open_crash_report_storage(parent);
  if (!dir) return std::move(dir).take_error();
  return write_private_crash_json_in(*dir, path.filename(), draft);
}

Status write_private_crash_json_in(const OpenDirectory& dir, const std::string& name, const DesktopCrashDraft& draft) {
  std::string bytes;
  // dump() throws when a string in the draft is not valid UTF-8; the catch turns that into an
  // ordinary error.
  try {
    bytes = draft_to_json(draft).dump();
  } catch (const nlohmann::json::exception& error) {
    return fail(std::string("serialize crash report: ") + error.what());
  }
  // Uses the reader's own limit, so an oversized report fails here, before a file is created, and
  // not at the next read.
  if (bytes.size() > kPendingReportMaxBytes) return fail("crash report exceeds the local size limit");

  // The process id and the time keep the names of concurrent writers apart. Staging in the target
  // directory keeps both names in one place for the final replacement.
  const std::string staging =
      ".crash-report-" + std::to_string(::getpid()) + "-" + std::to_string(epoch_ms_now()) + ".tmp";
  // O_EXCL makes an existing staging name an error, so nothing already there is overwritten.
  // O_CLOEXEC keeps the descriptor out of programs started by exec.
  int raw = ::openat(dir.fd(), staging.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (raw < 0) return fail(system_message("stage crash report", errno));
  {
    // The inner scope closes the descriptor before the file is installed.
    UniqueFd fd(raw);
    // The data must be written and flushed before the install step; otherwise the final name could
    // end up on incomplete content. On failure the staged file is removed and the old report stays
    // as it was.
    if (auto persisted = write_fully_and_flush(fd.get(), bytes); !persisted) {
      ::unlinkat(dir.fd(), staging.c_str(), 0);
      return fail("persist crash report: " + persisted.error());
    }
  }
  // Last step, and the first to touch the final name. If it fails, the staged file is removed and
  // the error is returned unchanged.
  if (auto installed = replace_managed_file_at(dir.fd(), staging, name, "install crash report"); !installed) {
    ::unlinkat(dir.fd(), staging.c_str(), 0);
    return installed;
  }
  return {};
}

}  // namespace tavo::crash
