// Presentations: decks created, imported, rendered, saved as new revisions
// on top of the one the editor started from, checked and exported.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "base/private_file.hpp"
#include "legacy/method_families.hpp"
#include "legacy/office_records.hpp"
#include "legacy/presentation_deck.hpp"

namespace tavo::fake_engine {
namespace {

using json = nlohmann::json;

// Resolves the artifact the call names and refuses other kinds of document with -32602, so the
// methods below can assume a presentation. The result is a reference to the stored artifact, which
// is how update can change its title in place.
OfficeArtifact& named_deck(const LegacyCall& call) {
  auto& artifact = named_artifact(call);
  if (!is_presentation_document(artifact)) fail(-32602, "not a presentation");
  return artifact;
}

// Missing parameters and a wrongly shaped `project` end in the same error. The caller gets its own
// copy of the project, and it must be a whole deck, since update stores it as the complete new
// content and does not merge it.
json deck_of(const LegacyCall& call) {
  const auto it = call.params.find("project");
  if (it == call.params.end() || !is_deck(*it)) fail(-32602, "project must be a deck with slides");
  return *it;
}

// Picks the artifact's title before adding it: a non-empty string in the project wins, and a
// missing, empty or non-string title gives way to the fallback. A project with `"title": 7`
// imported from talk.json is therefore listed as "talk". The project itself is stored unchanged as
// the first revision, both as text and as JSON.
OfficeArtifact& store_deck(LegacyEngine& engine, const json& project, const std::string& fallback_title) {
  const auto title = project.value("title", json());
  auto& deck =
      add_artifact(office_of(engine),
                   title.is_string() && !title.get<std::string>().empty() ? title.get<std::string>() : fallback_title,
                   "presentation", ".kpres");
  add_revision(deck, project.dump(), project);
  return deck;
}

json create(const LegacyCall& call) {
  // The type is tested through a JSON default first, because asking value() for a string throws
  // when the stored value has another type. A title of 5 or null thus becomes "Untitled deck"
  // instead of failing the call.
  const std::string title = call.params.value("title", json("Untitled deck")).is_string()
                                ? call.params.value("title", std::string("Untitled deck"))
                                : "Untitled deck";
  const std::string preset = call.params.value("template", json("pitch")).is_string()
                                 ? call.params.value("template", std::string("pitch"))
                                 : "pitch";
  return created_answer(store_deck(call.engine, starter_deck(title, preset), title));
}

json import(const LegacyCall& call) {
  const std::filesystem::path source = required_text(call, "sourcePath");
  const std::string bytes = read_source(source.string());
  std::string extension = source.extension().string();
  // The cast to unsigned char matters because tolower is undefined for negative values.
  // "Notes.v2.MD" gives the extension ".md", while its stem stays "Notes.v2".
  for (auto& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  json project;
  if (extension == ".md" || extension == ".markdown") {
    project = deck_from_markdown(bytes, source.stem().string());
  } else if (extension == ".kpres" || extension == ".json") {
    // With exceptions switched off, broken JSON yields a discarded value. That is not an object,
    // so the is_deck check refuses bad syntax and a bad shape with one message.
    project = json::parse(bytes, nullptr, false);
    if (!is_deck(project)) fail(-32602, "the file is not a presentation document");
  } else {
    fail(-32602, "presentations import from .kpres, .json, .md or .markdown");
  }
  return created_answer(store_deck(call.engine, project, source.stem().string()));
}

json get(const LegacyCall& call) {
  const auto& deck = named_deck(call);
  return details_of(deck, named_revision(call, deck));
}

json preview(const LegacyCall& call) {
  const auto& deck = named_deck(call);
  const auto& revision = named_revision(call, deck);
  auto& office = office_of(call.engine);
  std::string answered = revision.id;
  // Each pending mismatch is used up by one preview. With a count of 2, the first two answers
  // carry "rev-elsewhere" and the third carries the real id; the HTML comes from the requested
  // revision in all three.
  if (office.preview_mismatches > 0) {
    --office.preview_mismatches;
    answered = "rev-elsewhere";
  }
  return {{"revisionId", answered}, {"html", render_deck(revision.project, call.engine.scenario.office)}};
}

// Renders the project sent in the call without storing it, so unsaved edits can be shown and no
// artifact or revision is needed.
json render(const LegacyCall& call) { return {{"html", render_deck(deck_of(call), call.engine.scenario.office)}}; }

// Saves only on top of the current revision. The base id and the project are read before anything
// changes, so a malformed call neither uses up a scripted stale update nor adds a revision.
json update(const LegacyCall& call) {
  auto& deck = named_deck(call);
  const std::string base = required_text(call, "baseRevisionId");
  const json project = deck_of(call);
  auto& office = office_of(call.engine);
  // Plays another editor saving first: the current content is added again as a new revision, so
  // the caller's base falls behind and the check below can refuse it. `theirs` is a copy, so it
  // does not point into the deck that add_revision is changing.
  if (office.stale_updates > 0) {
    --office.stale_updates;
    const json theirs = deck.current().project;
    add_revision(deck, theirs.dump(), theirs);
  }
  if (base != deck.current().id) fail(kStaleRevision, "the presentation changed since its base revision");
  // A project without a usable title leaves the artifact's old title in place; the save still goes
  // through.
  if (project.contains("title") && project["title"].is_string() && !project["title"].get<std::string>().empty()) {
    deck.title = project["title"];
  }
  add_revision(deck, project.dump(), project);
  return created_answer(deck);
}

json validate(const LegacyCall& call) {
  const auto& deck = named_deck(call);
  const auto& revision = named_revision(call, deck);
  const auto& scenario = call.engine.scenario.office;
  return {{"report", write_report(office_of(call.engine), deck, revision, scenario.report, scenario.narrative)}};
}

// Format names are matched exactly, so "PDF" is refused. Only json and html carry the slides, json
// being the indented project that import can read back; pdf and pptx are short placeholder texts
// built from the title alone.
json export_deck(const LegacyCall& call) {
  const auto& deck = named_deck(call);
  const auto& revision = named_revision(call, deck);
  const std::string format = required_text(call, "format");
  std::string bytes;
  if (format == "json") {
    bytes = revision.project.dump(2);
  } else if (format == "html") {
    bytes = render_deck(revision.project, call.engine.scenario.office);
  } else if (format == "pdf") {
    bytes = "%PDF-1.4\n% stand-in export of " + deck.title + "\n%%EOF\n";
  } else if (format == "pptx") {
    bytes = "PK stand-in editable deck: " + deck.title + "\n";
  } else {
    fail(-32602, "format must be json, html, pdf or pptx");
  }
  return export_copy(call, deck, revision, format, bytes, format == "json");
}

json preview_file(const LegacyCall& call) {
  const auto& deck = named_deck(call);
  const auto& revision = named_revision(call, deck);
  const char* home = std::getenv("HOME");
  // An empty HOME is refused as well, since it would turn the folder into a path relative to the
  // working directory.
  if (!home || !*home) fail(-32010, "no home directory");
  const std::filesystem::path folder = std::filesystem::path(home) / ".tavo" / "previews";
  std::filesystem::create_directories(folder);
  // Set after creation, so the mode applies to a folder that already existed and does not depend
  // on the umask. It covers `previews` only, not `.tavo` above it.
  chmod(folder.c_str(), 0700);
  // Deck and revision ids make up the name, so previewing the same revision again replaces its
  // file instead of adding another.
  const auto path = folder / (deck.id + "-" + revision.id + ".html");
  replace_file(path, render_deck(revision.project, call.engine.scenario.office), 0600);
  return {{"path", path.string()}, {"revisionId", revision.id}};
}

}  // namespace

void add_presentation_methods(LegacyMethodTable& table) {
  table["presentation.create"] = create;
  table["presentation.import"] = import;
  table["presentation.get"] = get;
  table["presentation.preview"] = preview;
  table["presentation.render"] = render;
  table["presentation.update"] = update;
  table["presentation.validate"] = validate;
  table["presentation.export"] = export_deck;
  table["presentation.preview-file"] = preview_file;
}

}  // namespace tavo::fake_engine
