/*
 * Turns the manifest text into an UpdateManifest, stopping at the first problem with an error that
 * says what is wrong. parse_update_manifest parses the text, then reads the version, the notes,
 * the date and the entry for manifest_platform, in that order. The parsed document stays in raw
 * beside the extracted fields. is_newer then compares the parsed version with the running one.
 */
#include "update/update_manifest.hpp"

#include "common/json_depth.hpp"

#include "update/https_fetch.hpp"

namespace tavo::update {
namespace {

// An optional text field: absent and null are both none.
Result<std::optional<std::string>> optional_text(const nlohmann::ordered_json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::optional<std::string>();
  if (!it->is_string()) return fail(std::string("update manifest field \"") + key + "\" must be a string");
  return std::optional<std::string>(it->get<std::string>());
}

Result<std::string> required_text(const nlohmann::ordered_json& object, const std::string& where, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_string()) {
    return fail("update manifest " + where + " has no \"" + key + "\" string");
  }
  return it->get<std::string>();
}

}  // namespace

Result<UpdateManifest> parse_update_manifest(std::string_view text) {
  UpdateManifest manifest;
  // Must come before the parse, so text that nests too deeply is never built into a tree.
  if (!json_nesting_within(text)) return fail("update manifest nests too deeply");
  // With exceptions turned off, a syntax error comes back as a discarded value, which the next
  // line tests.
  manifest.raw = nlohmann::ordered_json::parse(text, nullptr, false);
  if (manifest.raw.is_discarded()) return fail("update manifest is not valid JSON");
  if (!manifest.raw.is_object()) return fail("update manifest is not a JSON object");
  const auto& root = manifest.raw;

  auto version = required_text(root, "root", "version");
  if (!version) return std::move(version).take_error();
  auto semantic = parse_semantic_version(*version);
  if (!semantic) return fail("update manifest version " + semantic.error());
  // Drops one leading "v" for display, so "v1.4.0" is stored as "1.4.0". The version parser above
  // still gets the text as written.
  manifest.version = version->starts_with('v') ? version->substr(1) : *version;
  manifest.semantic_version = std::move(semantic).value();

  auto notes = optional_text(root, "notes");
  if (!notes) return std::move(notes).take_error();
  manifest.notes = *notes;

  auto pub_date = optional_text(root, "pub_date");
  if (!pub_date) return std::move(pub_date).take_error();
  // The first dereference unwraps the Result, the second the optional. An absent date is accepted,
  // but one that does not read rejects the whole manifest.
  if (*pub_date) {
    auto date = parse_rfc3339(**pub_date);
    if (!date) return fail("update manifest pub_date " + date.error());
    manifest.pub_date = *date;
  }

  auto platforms = root.find("platforms");
  if (platforms == root.end() || !platforms->is_object()) return fail("update manifest has no \"platforms\" object");
  auto entry = platforms->find(std::string(manifest_platform));
  // Entries for other platforms are ignored. The error texts spell the platform out, so they must
  // change together with manifest_platform.
  if (entry == platforms->end()) return fail("update manifest has no \"linux-x86_64\" platform");
  if (!entry->is_object()) return fail("update manifest platform \"linux-x86_64\" is not an object");
  auto url = required_text(*entry, "platform \"linux-x86_64\"", "url");
  if (!url) return std::move(url).take_error();
  if (!is_https_url(*url)) return fail("update manifest url \"" + *url + "\" is not an HTTPS address");
  auto signature = required_text(*entry, "platform \"linux-x86_64\"", "signature");
  if (!signature) return std::move(signature).take_error();
  manifest.url = std::move(url).value();
  manifest.signature = std::move(signature).value();
  return manifest;
}

bool is_newer(const UpdateManifest& manifest, const SemanticVersion& current) {
  // Equal precedence gives false, so the running release is not offered again.
  return compare_precedence(manifest.semantic_version, current) > 0;
}

}  // namespace tavo::update
