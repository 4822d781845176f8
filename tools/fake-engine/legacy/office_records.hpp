#pragma once
// What the artifact and presentation families share: the stored
// deliverables, their records as answered, digests, reports and the files
// an export writes.
#include <nlohmann/json.hpp>
#include <string>

#include "legacy/legacy_engine.hpp"

namespace tavo::fake_engine {

inline constexpr const char* kPresentationMediaType = "application/vnd.quarnel.presentation+json";
inline constexpr int kStaleRevision = -32005;

// The engine's deliverables, with the scenario's samples and counters on first use.
OfficeState& office_of(LegacyEngine& engine);
// The artifact the call's `artifactId` names; fails -32004 otherwise.
OfficeArtifact& named_artifact(const LegacyCall& call);
// The revision `key` of the call names, or the current one when it is
// absent or empty; fails -32004 for an unknown one.
const OfficeRevision& named_revision(const LegacyCall& call, const OfficeArtifact& artifact,
                                     const char* key = "revisionId");
// The text member `key` of the call, non-empty; fails -32602 otherwise.
std::string required_text(const LegacyCall& call, const char* key);

std::string sha256_hex(const std::string& bytes);
bool is_presentation_document(const OfficeArtifact& artifact);

OfficeArtifact& add_artifact(OfficeState& office, std::string title, std::string kind, std::string extension);
const OfficeRevision& add_revision(OfficeArtifact& artifact, std::string bytes, nlohmann::json project,
                                   std::string task_run_id = "");

nlohmann::json list_entry(const OfficeArtifact& artifact);
nlohmann::json revision_record(const OfficeRevision& revision);
// `artifact.get` / `presentation.get`: artifact, currentRevision, content
// (and the document for presentations).
nlohmann::json details_of(const OfficeArtifact& artifact, const OfficeRevision& revision);
// The import answer: {artifact, currentRevision}.
nlohmann::json created_answer(const OfficeArtifact& artifact);

// A new report for the revision, kept for exports.
nlohmann::json write_report(OfficeState& office, const OfficeArtifact& artifact, const OfficeRevision& revision,
                            const std::string& status, nlohmann::json findings);
// Checks the call's `validationReportId` against the revision and its
// status (`allow_revise` for JSON), writes `bytes` to a new file at
// `destinationPath` and answers {receipt}.
nlohmann::json export_copy(const LegacyCall& call, const OfficeArtifact& artifact, const OfficeRevision& revision,
                           const std::string& format, const std::string& bytes, bool allow_revise);

// The bytes of the regular file at `sourcePath` (absolute, at most 8 MiB).
std::string read_source(const std::string& path);

// A finished turn of `session_id` may write a deck, as the scenario says.
void write_turn_deck(LegacyEngine& engine, const std::string& session_id);

}  // namespace tavo::fake_engine
