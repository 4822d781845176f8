#pragma once
// Deliverables and presentations, under "legacy.office":
//
//   "office": {
//     "samples": true,              one presentation and one spreadsheet
//                                   exist from the start
//     "layout": "ok" | "pending" | "fail",   what rendered slides report
//                                   about their layout ("ok"); "pending"
//                                   never settles
//     "failSlide": N,               with "fail", only slide N (1-based)
//                                   fails, the others pass; 0: all fail
//     "findings": "CODE,CODE",      a failing slide's codes
//                                   ("LAYOUT_CONTENT_OVERFLOW")
//     "details": "<text>",          a failing slide's detail attribute as
//                                   written (absent: none)
//     "script": "<js>",            a script every rendered page also runs
//     "report": "pass" | "revise" | "blocked",   the status checks answer
//     "narrative": [{...}],         findings every presentation report adds
//     "previewMismatches": N,       the next N previews answer another
//                                   revision than asked
//     "staleUpdates": N,            the next N updates find that someone
//                                   saved a revision first (-32005)
//     "turnCreates": {              each finished turn writes a deck
//       "title": "<text>",          with this title, its revision made by
//       "announce": true            the conversation; "announce" also
//     }                             sends "event.surface" for it
//   }
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace tavo::fake_engine {

struct TurnDeckScript {
  std::string title = "Turn deck";
  bool announce = false;
};

struct OfficeScenario {
  bool samples = false;
  std::string layout = "ok";
  int fail_slide = 0;
  std::string findings = "LAYOUT_CONTENT_OVERFLOW";
  std::optional<std::string> details;
  std::optional<std::string> script;
  std::string report = "pass";
  nlohmann::json narrative = nlohmann::json::array();
  int preview_mismatches = 0;
  int stale_updates = 0;
  std::optional<TurnDeckScript> turn_creates;
};

// Throws std::runtime_error for a mistyped key.
OfficeScenario load_office_scenario(const nlohmann::json* doc);

}  // namespace tavo::fake_engine
