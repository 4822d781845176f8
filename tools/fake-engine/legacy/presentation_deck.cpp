/*
 * Builds presentation documents as JSON and renders them as a self-contained HTML page. A deck
 * comes either from a fixed two-slide starter or from Markdown headings and lines, and is_deck
 * checks the shape that render_deck takes for granted. The page shows every slide's layout status
 * as pending at first; an embedded script then applies the results chosen by the scenario. Deck
 * text reaches the HTML only through the escaping helper.
 */
#include "legacy/presentation_deck.hpp"

#include <sstream>

namespace tavo::fake_engine {

using json = nlohmann::json;

namespace {

json slide(const std::string& id, const std::string& title, const std::string& claim, json blocks) {
  return {{"id", id}, {"takeawayTitle", title}, {"claim", claim}, {"blocks", std::move(blocks)}};
}

// Input is read once and written to a separate string, so the ampersand of an entity just added is
// not escaped again. Both quote characters are covered, which makes the result usable in
// attributes as well as in text.
std::string escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// A value of another type becomes empty text, so a number used as a title renders as nothing and
// does not throw.
std::string text_of(const json& value) { return value.is_string() ? value.get<std::string>() : std::string(); }

// The block must be a JSON object, since value() throws on other types; render_deck filters for
// that.
std::string block_html(const json& block) {
  const std::string type = text_of(block.value("type", json()));
  const json literal = block.value("literal", json());
  std::string body;
  if (type == "heading") {
    body = "<h2>" + escaped(text_of(literal)) + "</h2>";
  } else if (type == "text" || type == "quote" || type == "callout") {
    body = "<p>" + escaped(text_of(literal)) + "</p>";
  } else if (type == "list" && literal.is_array()) {
    body = "<ul>";
    for (const auto& item : literal) body += "<li>" + escaped(text_of(item)) + "</li>";
    // Type and shape must both fit: a list whose literal is not an array, or an image whose source
    // is not an embedded data URL, ends in the last branch and is shown as indented JSON.
    body += "</ul>";
  } else if (type == "image" && literal.is_object() &&
             text_of(literal.value("src", json())).starts_with("data:image/")) {
    body = "<img alt=\"" + escaped(text_of(literal.value("alt", json()))) + "\" src=\"" +
           escaped(text_of(literal["src"])) + "\">";
  } else {
    body = "<pre>" + escaped(literal.dump(2)) + "</pre>";
  }
  return "<div class=\"block block-" + escaped(type) + "\" data-block-id=\"" +
         escaped(text_of(block.value("id", json()))) + "\">" + body + "</div>";
}

// The layout each slide reports once settled, by position.
json layout_results(std::size_t count, const OfficeScenario& scenario) {
  json results = json::array();
  for (std::size_t index = 0; index < count; ++index) {
    // fail_slide counts from 1 and the index from 0. With "fail", fail_slide 2 and three slides,
    // the results are ok, fail, ok; with 0 all three fail.
    const bool failing = scenario.layout == "fail" &&
                         (scenario.fail_slide == 0 || static_cast<std::size_t>(scenario.fail_slide) == index + 1);
    // The page script skips a pending result, so that slide keeps its initial status, though the
    // layout event is still sent.
    json result = {{"status", scenario.layout == "pending" ? "pending" : failing ? "fail" : "ok"}};
    if (failing) {
      result["findings"] = scenario.findings;
      if (scenario.details) result["details"] = *scenario.details;
    }
    results.push_back(result);
  }
  return results;
}

// JSON placed inside a script element must not close it.
std::string script_safe(const json& value) {
  std::string text = value.dump();
  std::string out;
  // In dumped JSON a less-than sign can occur only inside a string, where the escape reads back as
  // the same character, so the data is unchanged for the script.
  for (const char c : text) out += c == '<' ? std::string("\\u003c") : std::string(1, c);
  return out;
}

// Only the slide marked active is visible. The progress bar stays at zero width until something
// sets the --progress variable.
constexpr const char* kStyle =
    "body{margin:0;font-family:sans-serif;background:#111;color:#eee}"
    ".slide{display:none;aspect-ratio:16/9;padding:32px;box-sizing:border-box}"
    ".slide.is-active{display:block}"
    ".progress{height:4px;background:#4a8;width:var(--progress,0%)}";

// Settles the statuses shortly after load, the way a measuring renderer
// would, and tells whoever listens on this window.
constexpr const char* kSettle =
    "(function(){var results=__RESULTS__;setTimeout(function(){"
    "var slides=document.querySelectorAll('.slide');"
    "for(var i=0;i<slides.length;i++){var r=results[i];if(!r||r.status==='pending')continue;"
    "slides[i].setAttribute('data-layout-status',r.status);"
    "if(r.findings)slides[i].setAttribute('data-layout-findings',r.findings);"
    "if(r.details!==undefined)slides[i].setAttribute('data-layout-details',r.details);}"
    "window.dispatchEvent(new Event('tavo:presentation-layout'));},40);})();";

}  // namespace

// The preset is only recorded in the document; the slides are the same for each one. The title
// also serves as the first slide's takeaway and heading.
json starter_deck(const std::string& title, const std::string& template_preset) {
  return {{"title", title},
          {"template", {{"preset", template_preset}}},
          {"slides",
           json::array({slide("slide-1", title, "The opening claim of this deck.",
                              json::array({{{"id", "heading-1"}, {"type", "heading"}, {"literal", title}},
                                           {{"id", "text-1"}, {"type", "text"}, {"literal", "Why it matters."}}})),
                        slide("slide-2", "What comes next", "The evidence points to one next step.",
                              json::array({{{"id", "list-1"},
                                            {"type", "list"},
                                            {"literal", json::array({"First step", "Second step"})}}}))})}};
}

json deck_from_markdown(const std::string& text, const std::string& fallback_title) {
  json slides = json::array();
  std::string title;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // getline leaves the carriage return of Windows line endings, which would otherwise end up in
    // titles and items.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Only one or two hash signs start a slide. A line such as "### Detail" becomes a list item
    // with its hashes kept.
    if (line.starts_with("# ") || line.starts_with("## ")) {
      const std::string heading = line.substr(line.find(' ') + 1);
      if (title.empty()) title = heading;
      // The number is taken before the slide is added, so the first heading gives slide-1 with
      // block list-1.
      const std::string n = std::to_string(slides.size() + 1);
      slides.push_back(slide("slide-" + n, heading, heading,
                             json::array({{{"id", "list-" + n}, {"type", "list"}, {"literal", json::array()}}})));
    } else if (!line.empty() && !slides.empty()) {
      const auto start = line.find_first_not_of("-* \t");
      // Leading dashes, stars and blanks are stripped, so "- First" is stored as "First". A line
      // made of nothing else, such as "---", adds no item.
      if (start != std::string::npos) slides.back()["blocks"][0]["literal"].push_back(line.substr(start));
    }
  }
  // Text without headings still yields a usable deck, named by the fallback title.
  if (slides.empty()) return starter_deck(fallback_title, "pitch");
  return {{"title", title}, {"slides", slides}};
}

// Covers what render_deck relies on: a non-empty slides array made up of objects. Blocks are not
// checked here because rendering skips those of the wrong type.
bool is_deck(const json& project) {
  if (!project.is_object() || !project.contains("slides") || !project["slides"].is_array()) return false;
  if (project["slides"].empty()) return false;
  for (const auto& entry : project["slides"]) {
    if (!entry.is_object()) return false;
  }
  return true;
}

std::string render_deck(const json& project, const OfficeScenario& scenario) {
  // The project must have passed is_deck: reading a missing key from constant JSON is undefined.
  const json& slides = project["slides"];
  std::string theme = "editorial";
  if (project.contains("theme") && project["theme"].is_object())
    theme = text_of(project["theme"].value("preset", json()));
  std::string html = "<!doctype html><html><head><meta charset=\"utf-8\"><title>" +
                     escaped(text_of(project.value("title", json()))) + "</title><style>" + kStyle +
                     "</style></head><body data-theme=\"" + escaped(theme) + "\"><main class=\"deck\">";
  for (std::size_t index = 0; index < slides.size(); ++index) {
    const json& entry = slides[index];
    html += "<section class=\"slide" + std::string(index == 0 ? " is-active" : "") + "\" data-slide=\"" +
            std::to_string(index + 1) + "\" data-slide-id=\"" + escaped(text_of(entry.value("id", json()))) +
            "\" data-layout-status=\"pending\"><h1>" + escaped(text_of(entry.value("takeawayTitle", json()))) +
            "</h1><p class=\"claim\">" + escaped(text_of(entry.value("claim", json()))) + "</p>";
    if (entry.contains("blocks") && entry["blocks"].is_array()) {
      for (const auto& block : entry["blocks"]) {
        if (block.is_object()) html += block_html(block);
      }
    }
    html += "</section>";
  }
  std::string settle = kSettle;
  // The placeholder is 11 characters long, and that count must change along with its name in
  // kSettle.
  settle.replace(settle.find("__RESULTS__"), 11, script_safe(layout_results(slides.size(), scenario)));
  html += "<div class=\"progress\"></div></main><script>" + settle + "</script>";
  // The scenario's script goes in as written, because it is meant to run. Having its own element,
  // an error in it does not stop the settling script before it.
  if (scenario.script) html += "<script>" + *scenario.script + "</script>";
  html += "</body></html>";
  return html;
}

}  // namespace tavo::fake_engine
