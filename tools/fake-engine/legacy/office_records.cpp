/*
 * Keeps the fake engine's office deliverables in memory and builds the JSON answers about them.
 * The state is filled from the scenario once, on first access; after that a call's parameters are
 * resolved to stored artifacts and revisions, which the record builders turn into JSON. Both live
 * in vectors, so a reference or pointer to one can dangle once another entry is added. An artifact
 * starts without revisions and needs one before its current revision is asked for. An export
 * succeeds only with a report stored earlier for the same revision.
 */
#include "legacy/office_records.hpp"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "base/iso_time.hpp"
#include "base/private_file.hpp"
#include "base/random_ids.hpp"
#include "legacy/presentation_deck.hpp"

namespace tavo::fake_engine {

using json = nlohmann::json;

namespace {

// This is 8,388,608 bytes, and a file of exactly that size is still accepted.
constexpr std::size_t kSourceLimit = 8 * 1024 * 1024;

// Keeps the first 8 characters of the UUID, the group before its first dash, so an id looks like
// art-1a2b3c4d.
std::string short_id(const char* prefix) { return std::string(prefix) + "-" + random_uuid().substr(0, 8); }

std::string media_type_of(const OfficeArtifact& artifact) {
  if (artifact.extension == ".kpres") return kPresentationMediaType;
  if (artifact.extension == ".csv") return "text/csv";
  if (artifact.extension == ".md") return "text/markdown";
  if (artifact.extension == ".txt") return "text/plain";
  return "application/octet-stream";
}

void seed(LegacyEngine& engine, OfficeState& office) {
  office.seeded = true;
  // The counters are copied into the state, so they can be counted down there without changing the
  // scenario. This happens before the samples check, because they apply without samples too.
  office.preview_mismatches = engine.scenario.office.preview_mismatches;
  office.stale_updates = engine.scenario.office.stale_updates;
  if (!engine.scenario.office.samples) return;
  auto& deck = add_artifact(office, "Quarterly review", "presentation", ".kpres");
  const json project = starter_deck("Quarterly review", "report");
  // The deck gets its revision before the next add_artifact, which may move the vector's elements
  // and leave this reference dangling.
  add_revision(deck, project.dump(), project);
  auto& sheet = add_artifact(office, "Budget", "spreadsheet", ".csv");
  // The null project marks content that is not a presentation, so details_of leaves out its
  // project member. These 22 bytes are what it reports as byteSize.
  add_revision(sheet, "item,amount\nrent,1200\n", nullptr);
}

}  // namespace

OfficeArtifact* OfficeState::find(const std::string& id) {
  for (auto& artifact : artifacts) {
    if (artifact.id == id) return &artifact;
  }
  return nullptr;
}

OfficeState& office_of(LegacyEngine& engine) {
  auto& office = engine.state.office;
  if (!office.seeded) seed(engine, office);
  return office;
}

std::string required_text(const LegacyCall& call, const char* key) {
  const auto it = call.params.find(key);
  if (it == call.params.end() || !it->is_string() || it->get<std::string>().empty()) {
    fail(-32602, std::string(key) + " must be a non-empty string");
  }
  return it->get<std::string>();
}

// The lookup goes through office_of, so the samples exist even when this is the first office call.
// The dereference relies on fail not returning.
OfficeArtifact& named_artifact(const LegacyCall& call) {
  auto* artifact = office_of(call.engine).find(required_text(call, "artifactId"));
  if (!artifact) fail(-32004, "artifact not found");
  return *artifact;
}

const OfficeRevision& named_revision(const LegacyCall& call, const OfficeArtifact& artifact, const char* key) {
  const auto it = call.params.find(key);
  // Absent, null and empty all select the newest revision; any other value that is not a string is
  // refused.
  if (it == call.params.end() || it->is_null() || (it->is_string() && it->get<std::string>().empty())) {
    return artifact.current();
  }
  if (!it->is_string()) fail(-32602, std::string(key) + " must be a string");
  // Only this artifact's revisions are searched, so an id that belongs to another artifact counts
  // as unknown.
  for (const auto& revision : artifact.revisions) {
    if (revision.id == *it) return revision;
  }
  fail(-32004, "revision not found");
}

std::string sha256_hex(const std::string& bytes) {
  // GLib allocates the hex text, so it is copied into a std::string and then released with g_free.
  gchar* digest =
      g_compute_checksum_for_data(G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
  std::string hex(digest);
  g_free(digest);
  return hex;
}

bool is_presentation_document(const OfficeArtifact& artifact) {
  return artifact.kind == "presentation" && artifact.extension == ".kpres";
}

OfficeArtifact& add_artifact(OfficeState& office, std::string title, std::string kind, std::string extension) {
  // The revision list is left empty here, and current() is undefined on an empty list, so callers
  // follow up with add_revision.
  office.artifacts.push_back({short_id("art"), std::move(title), std::move(kind), std::move(extension), "", {}});
  return office.artifacts.back();
}

const OfficeRevision& add_revision(OfficeArtifact& artifact, std::string bytes, json project, std::string task_run_id) {
  // One timestamp serves both the revision's creation and the artifact's update, so the two match
  // exactly.
  const std::string now = iso_time_from_now();
  artifact.revisions.push_back({short_id("rev"), std::move(task_run_id), now, std::move(bytes), std::move(project)});
  artifact.updated_at = now;
  return artifact.revisions.back();
}

json list_entry(const OfficeArtifact& artifact) {
  return {{"artifactId", artifact.id},
          {"title", artifact.title},
          {"kind", artifact.kind},
          {"extension", artifact.extension},
          {"mediaType", media_type_of(artifact)},
          {"updatedAt", artifact.updated_at},
          {"currentRevisionId", artifact.current().id}};
}

json revision_record(const OfficeRevision& revision) {
  json record = {{"revisionId", revision.id}, {"createdAt", revision.created_at}};
  // An empty id means that no conversation wrote the revision, and clients see that as null, not
  // as an empty string.
  record["taskRunId"] = revision.task_run_id.empty() ? json(nullptr) : json(revision.task_run_id);
  return record;
}

json details_of(const OfficeArtifact& artifact, const OfficeRevision& revision) {
  json details = {
      {"artifact",
       {{"artifactId", artifact.id}, {"title", artifact.title}, {"kind", artifact.kind}, {"dataResidency", "local"}}},
      {"currentRevision", revision_record(revision)},
      {"content",
       {{"extension", artifact.extension},
        {"mediaType", media_type_of(artifact)},
        {"byteSize", revision.bytes.size()},
        {"sha256", sha256_hex(revision.bytes)}}}};
  if (!revision.project.is_null()) details["project"] = revision.project;
  return details;
}

json created_answer(const OfficeArtifact& artifact) {
  // Only the artifact member of the full details is kept, although details_of also computes the
  // content digest on the way.
  return {{"artifact", details_of(artifact, artifact.current())["artifact"]},
          {"currentRevision", revision_record(artifact.current())}};
}

json write_report(OfficeState& office, const OfficeArtifact& artifact, const OfficeRevision& revision,
                  const std::string& status, json findings) {
  json report = {{"reportId", short_id("report")},
                 {"artifactId", artifact.id},
                 {"revisionId", revision.id},
                 {"snapshotDigest", sha256_hex(revision.bytes)},
                 {"status", status},
                 {"findings", std::move(findings)},
                 {"createdAt", iso_time_from_now()}};
  // The state keeps its own copy under the new id, which export_copy later looks up from
  // validationReportId.
  office.reports[report["reportId"]] = report;
  return report;
}

json export_copy(const LegacyCall& call, const OfficeArtifact& artifact, const OfficeRevision& revision,
                 const std::string& format, const std::string& bytes, bool allow_revise) {
  auto& office = office_of(call.engine);
  const auto report = office.reports.find(required_text(call, "validationReportId"));
  // The report must name this very revision: one written for an earlier revision of the same
  // artifact is refused, so content changed since the check cannot be exported on an old result.
  if (report == office.reports.end() || report->second["revisionId"] != revision.id) {
    fail(-32602, "the integrity report does not belong to this revision");
  }
  const std::string status = report->second["status"];
  // With allow_revise false only "pass" gets through; with it true "revise" does too. "blocked" is
  // refused either way.
  if (status != "pass" && !(allow_revise && status == "revise")) fail(-32602, "the integrity report does not pass");
  const std::filesystem::path destination = required_text(call, "destinationPath");
  if (!destination.is_absolute()) fail(-32602, "destinationPath must be absolute");
  // A verified copy never replaces a file that is already there.
  if (const int error = create_file_exclusive(destination, bytes, 0600); error != 0) {
    fail(-32010, "cannot write the copy: " + std::string(g_strerror(error)));
  }
  // Size and digest describe the bytes written, which the caller passes separately from the
  // revision and which may therefore differ from its stored content.
  return {{"receipt",
           {{"receiptId", short_id("receipt")},
            {"artifactId", artifact.id},
            {"revisionId", revision.id},
            {"format", format},
            {"destinationPath", destination.string()},
            {"output", {{"sha256", sha256_hex(bytes)}, {"byteSize", bytes.size()}}}}}};
}

std::string read_source(const std::string& path) {
  if (!std::filesystem::path(path).is_absolute()) fail(-32602, "sourcePath must be absolute");
  // O_NOFOLLOW makes the open fail when the last path component is a symbolic link; links in
  // parent directories are still followed.
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) fail(-32602, "cannot read the file: " + std::string(g_strerror(errno)));
  struct stat info {};
  std::string bytes;
  // The check uses the open descriptor, so it concerns the same file that is read next, even if
  // the path is replaced meanwhile.
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<std::size_t>(info.st_size) <= kSourceLimit) {
    bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    // A read may deliver fewer bytes than asked, so the loop continues at the offset reached. If
    // the file shrank from 100 bytes to 60, the result is cut to 60.
    while (done < bytes.size()) {
      const ssize_t got = read(fd, bytes.data() + done, bytes.size() - done);
      if (got <= 0) break;
      done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
  } else {
    // The descriptor is closed first because fail does not come back to the close below.
    close(fd);
    fail(-32602, "the file must be a regular file of at most 8 MiB");
  }
  close(fd);
  return bytes;
}

void write_turn_deck(LegacyEngine& engine, const std::string& session_id) {
  const auto& script = engine.scenario.office.turn_creates;
  if (!script) return;
  auto& office = office_of(engine);
  auto& deck = add_artifact(office, script->title, "presentation", ".kpres");
  const json project = starter_deck(script->title, "pitch");
  // The session id becomes the revision's taskRunId, which ties the deck to the conversation.
  const auto& revision = add_revision(deck, project.dump(), project, session_id);
  if (!script->announce) return;
  // The event goes out after the deck and its revision are stored, so a listener can fetch both
  // ids at once.
  engine.emit("event.surface",
              {{"sessionId", session_id},
               {"kind", "presentation"},
               {"title", deck.title},
               {"resource", {{"type", "artifact"}, {"artifactId", deck.id}, {"revisionId", revision.id}}}});
}

}  // namespace tavo::fake_engine
