#pragma once
// Presentation documents in the stand-in engine: the decks it starts from,
// reading Markdown into one, and rendering one to the HTML whose slides
// report their own layout.
#include <nlohmann/json.hpp>
#include <string>

#include "legacy/office_scenario.hpp"

namespace tavo::fake_engine {

nlohmann::json starter_deck(const std::string& title, const std::string& template_preset);
// "# " headings start slides; other lines become the slide's points.
nlohmann::json deck_from_markdown(const std::string& text, const std::string& fallback_title);
// Whether `project` is a document the engine accepts: an object whose
// `slides` is a non-empty list of objects.
bool is_deck(const nlohmann::json& project);
// One `.slide` element per slide, pending until the page's own script
// settles the statuses the scenario chose and announces them.
std::string render_deck(const nlohmann::json& project, const OfficeScenario& scenario);

}  // namespace tavo::fake_engine
