// Deliverables with revisions: listed, imported from a file, checked and
// copied out byte for byte.
#include <filesystem>

#include "legacy/method_families.hpp"
#include "legacy/office_records.hpp"

namespace tavo::fake_engine {
namespace {

using json = nlohmann::json;

// Keeps artifacts in the engine's office records and answers from there. An import reads the
// source file, picks a kind, adds an artifact and gives it a first revision; the other calls look
// up an artifact by the call's parameters, and validation and export also pick one of its
// revisions. Extensions are lowercased here first because the kind lookup compares them exactly.
std::string lower(std::string text) {
  for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Expects a lowercase extension with its dot: ".csv" gives "spreadsheet", while ".pdf" or an empty
// extension falls through to "document".
std::string kind_of_extension(const std::string& extension) {
  for (const char* presentation : {".kpres", ".pptx", ".ppt", ".odp"}) {
    if (extension == presentation) return "presentation";
  }
  for (const char* sheet : {".xlsx", ".xls", ".csv", ".ods"}) {
    if (extension == sheet) return "spreadsheet";
  }
  return "document";
}

json list(const LegacyCall& call) {
  json artifacts = json::array();
  for (const auto& artifact : office_of(call.engine).artifacts) artifacts.push_back(list_entry(artifact));
  return {{"artifacts", artifacts}, {"invalid", 0}};
}

json import(const LegacyCall& call) {
  const std::filesystem::path source = required_text(call, "sourcePath");
  // Reading comes before anything is added, so a read that throws leaves no artifact without a
  // revision.
  std::string bytes = read_source(source.string());
  const std::string extension = lower(source.extension().string());
  std::string kind = kind_of_extension(extension);
  // A kind given as a string overrides the one from the extension; a value of another type is
  // ignored.
  if (const auto it = call.params.find("kind"); it != call.params.end() && it->is_string()) {
    if (*it != "presentation" && *it != "spreadsheet" && *it != "document") fail(-32602, "unknown kind");
    kind = *it;
  }
  // For "plan.v2.PPTX" the title is "plan.v2" and the extension ".pptx", since only the last dot
  // splits the name.
  auto& artifact = add_artifact(office_of(call.engine), source.stem().string(), kind, extension);
  add_revision(artifact, std::move(bytes), nullptr);
  return created_answer(artifact);
}

json get(const LegacyCall& call) {
  const auto& artifact = named_artifact(call);
  return details_of(artifact, artifact.current());
}

json revisions(const LegacyCall& call) {
  const auto& artifact = named_artifact(call);
  json records = json::array();
  // Walks backwards so that the revision added last is listed first.
  for (auto it = artifact.revisions.rbegin(); it != artifact.revisions.rend(); ++it) {
    records.push_back(revision_record(*it));
  }
  return {{"revisions", records}};
}

json validate(const LegacyCall& call) {
  const auto& artifact = named_artifact(call);
  const auto& revision = named_revision(call, artifact);
  auto& office = office_of(call.engine);
  return {{"report", write_report(office, artifact, revision, call.engine.scenario.office.report, json::array())}};
}

json export_artifact(const LegacyCall& call) {
  const auto& artifact = named_artifact(call);
  const auto& revision = named_revision(call, artifact);
  // Drops the leading dot, ".pptx" becoming "pptx". An empty extension starts at 0 because
  // substr(1) on an empty string throws.
  return export_copy(call, artifact, revision, artifact.extension.substr(artifact.extension.empty() ? 0 : 1),
                     revision.bytes, false);
}

}  // namespace

void add_artifact_methods(LegacyMethodTable& table) {
  table["artifact.list"] = list;
  table["artifact.import"] = import;
  table["artifact.get"] = get;
  table["artifact.revisions"] = revisions;
  table["artifact.validate"] = validate;
  table["artifact.export"] = export_artifact;
}

}  // namespace tavo::fake_engine
