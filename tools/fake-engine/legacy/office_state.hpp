#pragma once
// The deliverables the engine keeps: each artifact with its revisions, the
// integrity reports it wrote and the scripted surprises still to come.
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tavo::fake_engine {

struct OfficeRevision {
  std::string id;
  std::string task_run_id;  // the conversation whose turn wrote it, else empty
  std::string created_at;   // ISO time
  std::string bytes;        // the content as stored
  nlohmann::json project;   // presentations only: the document, else null
};

struct OfficeArtifact {
  std::string id;
  std::string title;
  std::string kind;       // "presentation", "spreadsheet" or "document"
  std::string extension;  // with its dot
  std::string updated_at;
  std::vector<OfficeRevision> revisions;  // oldest first

  const OfficeRevision& current() const { return revisions.back(); }
};

struct OfficeState {
  std::vector<OfficeArtifact> artifacts;
  // Reports by id: {revisionId, snapshotDigest, status}.
  std::map<std::string, nlohmann::json> reports;
  // How many previews still answer another revision, and how many updates
  // still meet a revision someone else saved first; read from the scenario
  // on first use.
  int preview_mismatches = 0;
  int stale_updates = 0;
  bool seeded = false;

  OfficeArtifact* find(const std::string& id);
};

}  // namespace tavo::fake_engine
