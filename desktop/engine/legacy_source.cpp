/*
 * Chooses the home that older data is read from. Without isolation it is the account's home, and
 * an explicit source is ignored. With isolation the source must pass the directory, location and
 * marker checks in turn, and a failure never falls back to the account's home.
 */
#include "engine/legacy_source.hpp"

#include "common/path_components.hpp"
#include "engine/json_document.hpp"
#include "engine/private_document.hpp"

namespace tavo::engine {

Result<std::filesystem::path> legacy_source_home(const std::filesystem::path& account_home, bool isolated,
                                                 const std::optional<std::filesystem::path>& explicit_source) {
  if (!isolated) return account_home;
  if (!explicit_source) return fail("Isolated candidate requires an explicit legacy fixture source");
  const auto& source = *explicit_source;
  // Comes first because it proves the path canonical; the component comparisons below rely on
  // that.
  if (auto checked = checked_workspace_dev_directory(source); !checked) return std::move(checked).take_error();
  // Resolved as well, since a temporary directory reached through a link would not be a prefix of
  // a canonical source.
  auto temp = canonical_path(process_temp_directory());
  if (!temp) return fail("Cannot verify candidate fixture root");
  if (same_components(source, account_home) || !lies_under(source, *temp)) {
    return fail("Candidate legacy source must be a private temporary fixture");
  }
  auto marker_text = read_private_native_document_at(source / ".tavo" / "local-inheritance-fixture-v1.json");
  if (!marker_text) return std::move(marker_text).take_error();
  auto marker = parse_json_document(*marker_text);
  if (!marker) return fail("Invalid candidate legacy source fixture marker");
  const auto version = marker->is_object() ? marker->find("schemaVersion") : marker->end();
  const auto kind = marker->is_object() ? marker->find("kind") : marker->end();
  // The range 1 to 1 admits just the integer 1: a 2, a 1.0 or a "1" is refused.
  const bool valid = version != marker->end() && json_integer_in(*version, 1, 1) && kind != marker->end() &&
                     kind->is_string() && kind->get_ref<const std::string&>() == "synthetic-source";
  if (!valid) return fail("Candidate legacy source fixture marker required");
  return source;
}

}  // namespace tavo::engine
