/*
 * Carries out the four tasks on engine-held media and conversation text. The three that take an id
 * first ask the engine for the item's path; download and open then use a HEAD reply to check type
 * and, for download, size before going further. Download and export share the tail of dialog, then
 * atomic save, where a cancelled dialog is a plain false and not an error. No state is kept
 * between calls.
 */
#include "media/media_tasks.hpp"

#include "common/json_depth.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

#include <nlohmann/json.hpp>

#include "media/atomic_save.hpp"
#include "media/engine_media_client.hpp"
#include "media/path_text.hpp"
#include "media/save_dialog.hpp"

namespace tavo::media {
namespace {

struct OpenType {
  std::string_view extension;
  std::string_view content_type;
};

// Extensions are lower case because the lookup lowers the file's own first. Content types are
// compared byte for byte, so one with a charset parameter does not match.
constexpr std::array<OpenType, 5> kOpenTypes = {{
    {"md", "text/markdown"},
    {"txt", "text/plain"},
    {"pdf", "application/pdf"},
    {"zip", "application/zip"},
    {"xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
}};

// An absent header and an unprintable one both give null. The pointer leads into `reply`, which
// must outlive it.
const std::string* printable_header(const EngineReply& reply, std::string_view name) {
  const std::string* value = first_header(reply.headers, name);
  return value != nullptr && is_printable_header_value(*value) ? value : nullptr;
}

// The whole text must be one decimal number: "12a" fails because parsing stops before the end, and
// a number beyond 64 bits fails with a range error.
std::optional<std::uint64_t> digits_only(std::string_view text) {
  std::uint64_t value = 0;
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Where the engine keeps the item's file, from GET ".../path".
std::optional<std::string> engine_path(const std::string& id) {
  const auto reply = fetch(id, "/path", "GET", std::nullopt, kPathReplyLimit);
  // The nesting is measured before parsing, so deeply nested text never reaches the parser.
  if (!reply || reply->status != 200 || !reply->body || !json_nesting_within(*reply->body)) return std::nullopt;
  // The false turns exceptions off; malformed text comes back as a discarded value, tested next.
  const auto document = nlohmann::json::parse(*reply->body, nullptr, false);
  if (document.is_discarded() || !document.is_object()) return std::nullopt;
  const auto path = document.find("path");
  if (path == document.end() || !path->is_string()) return std::nullopt;
  std::string text = path->get<std::string>();
  if (text.empty() || text.front() != '/') return std::nullopt;
  return text;
}

std::string lower_ascii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The item's bytes, part by part, each exactly as asked.
std::optional<std::string> download_parts(const std::string& id, const std::string& content_type, std::uint64_t total) {
  std::string buffer;
  // Reserves the full size up front, so the caller must have bounded `total` already.
  buffer.reserve(total);
  while (buffer.size() < total) {
    const std::uint64_t start = buffer.size();
    // Range ends are inclusive, hence the minus one. A total of 20000000 is asked for as
    // 0-8388607, 8388608-16777215 and 16777216-19999999.
    const std::uint64_t end = std::min<std::uint64_t>(start + kDownloadPartSize, total) - 1;
    const std::string span = std::to_string(start) + "-" + std::to_string(end);
    const auto part = fetch(id, "", "GET", "bytes=" + span, kDownloadPartSize);
    if (!part || part->status != 206) return std::nullopt;
    const std::string* type = printable_header(*part, "Content-Type");
    if (type == nullptr || *type != content_type) return std::nullopt;
    const std::string* range = printable_header(*part, "Content-Range");
    // Comparing the total as well catches an item whose announced size changed between parts.
    if (range == nullptr || *range != "bytes " + span + "/" + std::to_string(total)) return std::nullopt;
    // The exact length keeps the next start right, and since it is at least one byte, the loop
    // moves forward each time round.
    if (!part->body || part->body->size() != end - start + 1) return std::nullopt;
    buffer += *part->body;
  }
  return buffer;
}

}  // namespace

std::optional<std::vector<std::string>> download_extensions(std::string_view content_type) {
  static const std::array<std::pair<std::string_view, std::vector<std::string>>, 7> table = {{
      {"image/png", {"png"}},
      {"image/jpeg", {"jpg", "jpeg"}},
      {"image/gif", {"gif"}},
      {"image/webp", {"webp"}},
      {"video/mp4", {"mp4", "m4v"}},
      {"video/webm", {"webm"}},
      {"video/quicktime", {"mov"}},
  }};
  for (const auto& [type, extensions] : table) {
    if (type == content_type) return extensions;
  }
  return std::nullopt;
}

std::optional<std::uint64_t> announced_total(const std::string* content_range, const std::string* content_length) {
  if (content_range != nullptr && is_printable_header_value(*content_range)) {
    std::string_view total = *content_range;
    if (const auto slash = total.rfind('/'); slash != std::string_view::npos) total.remove_prefix(slash + 1);
    if (!total.empty() && total.front() == '+') total.remove_prefix(1);
    if (const auto parsed = digits_only(total)) return parsed;
  }
  if (content_length != nullptr) return digits_only(*content_length);
  return std::nullopt;
}

// Name, type and size are settled before the dialog opens, so the user is not asked where to save
// an item that cannot be offered. The bytes are fetched only after a choice, so cancelling costs
// no transfer.
Result<bool> workspace_media_download(AppPort* app, const std::string& id) {
  const auto unavailable_media = [] { return fail("Media unavailable"); };
  const auto path = engine_path(id);
  if (!path) return unavailable_media();
  const auto suggested = final_name(*path);
  if (!suggested) return unavailable_media();

  const auto head = fetch(id, "", "HEAD", std::nullopt, 0);
  if (!head || (head->status != 200 && head->status != 206)) return unavailable_media();
  const std::string* type = printable_header(*head, "Content-Type");
  const auto extensions = type ? download_extensions(*type) : std::nullopt;
  if (!extensions) return unavailable_media();
  const auto total =
      announced_total(first_header(head->headers, "Content-Range"), first_header(head->headers, "Content-Length"));
  // An empty item is refused; one of exactly 256 MiB passes.
  if (!total || *total < 1 || *total > kMaxDownloadSize) return unavailable_media();
  const std::string content_type = *type;

  if (app == nullptr) return fail("Save dialog unavailable");
  auto destination = selected_destination(*app, *suggested, *extensions);
  if (!destination) return std::move(destination).take_error();
  if (!destination.value()) return false;

  const auto bytes = download_parts(id, content_type, *total);
  if (!bytes) return unavailable_media();
  // The save gets the same extensions as the dialog did.
  if (auto saved = atomic_save(*destination.value(), *bytes, *extensions); !saved) return std::move(saved).take_error();
  return true;
}

Status workspace_file_open(AppPort* app, const std::string& id) {
  const auto unavailable_file = [] { return fail("File unavailable"); };
  const auto path = engine_path(id);
  if (!path) return unavailable_file();
  const auto name = final_name(*path);
  auto extension = name ? name_extension(*name) : std::nullopt;
  if (!extension) return unavailable_file();
  // Lowered for the lookup, so "NOTES.MD" finds the "md" row.
  const std::string wanted = lower_ascii(*extension);
  const auto row =
      std::find_if(kOpenTypes.begin(), kOpenTypes.end(), [&](const OpenType& t) { return t.extension == wanted; });
  if (row == kOpenTypes.end()) return unavailable_file();

  const auto head = fetch(id, "", "HEAD", std::nullopt, 0);
  if (!head || head->status != 200) return unavailable_file();
  const std::string* type = printable_header(*head, "Content-Type");
  // Name and engine must agree: a ".pdf" file that the engine reports as text/plain is not opened.
  if (type == nullptr || *type != row->content_type) return unavailable_file();
  // Checked after the engine calls, so the time they take does not fall between this check and the
  // open.
  if (!file_path_still_regular(*path)) return unavailable_file();

  if (app == nullptr || !app->open_path(*path)) return fail("Cannot open file");
  return {};
}

// Needs no type check, as the item is shown in its folder and not opened.
Status workspace_media_reveal(AppPort* app, const std::string& id) {
  const auto path = engine_path(id);
  if (!path) return fail("Media unavailable");
  if (app == nullptr || !app->reveal_path(*path)) return fail("Cannot show media in Finder");
  return {};
}

Result<bool> workspace_export_conversation(AppPort* app, const std::string& text) {
  // Text of exactly 8 MiB still passes.
  if (text.empty() || text.size() > kMaxExportSize) return fail("Conversation export unavailable");
  const std::vector<std::string> extensions = {"md", "txt"};
  if (app == nullptr) return fail("Save dialog unavailable");
  auto destination = selected_destination(*app, "Conversation.md", extensions);
  if (!destination) return std::move(destination).take_error();
  if (!destination.value()) return false;
  if (auto saved = atomic_save(*destination.value(), text, extensions); !saved) return std::move(saved).take_error();
  return true;
}

}  // namespace tavo::media
