/*
 * Supplies made-up coding sessions and their sources for the fake engine. The first call to
 * external_of builds a book from fixed samples plus as many older ones as the script asks for, and
 * stores it in the engine's state, so later calls share the same sessions and see each other's
 * changes. Transcripts are then assembled from the entries of that book, while the list of sources
 * is a constant. A base64 encoder stands beside them for raw bytes.
 */
#include "legacy/external_book.hpp"

#include <cstdio>

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

// What the coding sessions view reads, and what the phone's publications read
// of the same source (sending, and typing into its terminal).
json capabilities(bool create, bool steer, bool terminal, bool remove, bool live) {
  // Two flags are reported under two names each: submit follows steer, and terminalInput follows
  // terminalView.
  return {{"create", create},    {"steer", steer},  {"terminalView", terminal}, {"remove", remove},
          {"observeLive", live}, {"submit", steer}, {"terminalInput", terminal}};
}

// Control mode, unavailable reason and terminal text stay empty here; a sample that needs one sets
// it on the returned entry before it is moved into the list.
ExternalSession session(json summary, bool read_only, json messages) {
  ExternalSession entry;
  entry.summary = std::move(summary);
  entry.read_only = read_only;
  entry.messages = std::move(messages);
  return entry;
}

json summary(const std::string& id, const std::string& source, const std::string& title, const std::string& workspace,
             const std::string& state, const std::string& updated_at) {
  return {{"id", id},       {"sourceId", source},     {"title", title}, {"workspaceName", workspace},
          {"state", state}, {"updatedAt", updated_at}};
}

json said(const std::string& id, const std::string& role, const std::string& text) {
  return {{"id", id}, {"role", role}, {"text", text}};
}

// The eight fixed samples come first and the older ones follow, so a short page shows the varied
// cases. Between them they cover read-only and writable sessions, empty transcripts and the
// differing summary fields.
std::vector<ExternalSession> sample_sessions(int extra) {
  std::vector<ExternalSession> out;
  auto stored = session(
      summary("cx-login", "codex", "Fix the flaky login test", "tavo-web", "stored", "2026-12-17T09:12:00Z"), true,
      {said("m1", "user", "The login test fails one run in five."),
       said("m2", "assistant", "The session cookie expires before the redirect; I raised the timeout.")});
  // Origin, ephemeral and agentKind are added only to the samples that need them, so a reader of
  // summaries has to cope with their absence.
  stored.summary["origin"] = "cli";
  out.push_back(std::move(stored));
  auto billing = session(
      summary("cx-billing", "codex", "Refactor the billing module", "billing", "idle", "2026-12-17T11:40:00Z"), false,
      {said("m1", "user", "Split invoices from payments."), said("m2", "assistant", "Done in three commits.")});
  billing.control_mode = "live";
  out.push_back(std::move(billing));
  auto helper = session(summary("cx-helper", "codex", "Helper run", "billing", "idle", "2026-12-17T11:41:00Z"), true,
                        json::array());
  helper.summary["origin"] = "subAgent";
  out.push_back(std::move(helper));
  auto notes = session(
      summary("cl-notes", "claude", "Draft the release notes", "docs", "waiting", "2026-12-16T16:05:00Z"), true,
      {said("m1", "user", "Summarise the changes since 1.2."), said("m2", "assistant", "Here is a first draft.")});
  // Reaches the client as continuationUnavailableReason in the transcript answer.
  notes.unavailable_reason = "authentication_required";
  out.push_back(std::move(notes));
  auto scratch = session(summary("cl-scratch", "claude", "Scratch question", "docs", "idle", "2026-12-16T16:06:00Z"),
                         true, json::array());
  scratch.summary["ephemeral"] = true;
  out.push_back(std::move(scratch));
  out.push_back(
      session(summary("oc-lint", "opencode", "Tidy the lint rules", "tavo-web", "idle", "2026-12-15T08:00:00Z"), true,
              {said("m1", "user", "Turn on the unused-import rule.")}));
  auto live =
      session(summary("rt-api", "runtime", "API server on Tavo Live", "api", "idle", "2026-12-17T12:00:00Z"), false,
              {said("m1", "user", "Start the API server."), said("m2", "assistant", "Listening on port 8080.")});
  live.summary["agentKind"] = "codex";
  live.control_mode = "managed";
  // Kept apart from the messages: the transcript answer does not include it.
  live.terminal_text = "tavo-live:~/api$ npm start\nListening on port 8080\n";
  out.push_back(std::move(live));
  auto other = session(summary("rt-misc", "runtime", "Other runtime agent", "api", "idle", "2026-12-14T12:00:00Z"),
                       false, json::array());
  other.summary["agentKind"] = "opencode";
  other.control_mode = "managed";
  out.push_back(std::move(other));
  // For i = 1 the id is cx-old-001, and skipping its 7-character prefix gives the title "Older
  // task 001". The day is 1 + i % 28, so 1 gives 02, 27 gives 28 and 28 gives 01: always a valid
  // day of the month. An `extra` of zero or less adds nothing.
  for (int i = 1; i <= extra; ++i) {
    char id[32];
    std::snprintf(id, sizeof id, "cx-old-%03d", i);
    char when[32];
    std::snprintf(when, sizeof when, "2026-11-%02dT10:00:00Z", 1 + (i % 28));
    out.push_back(session(summary(id, "codex", std::string("Older task ") + (id + 7), "archive", "stored", when), true,
                          json::array()));
  }
  return out;
}

}  // namespace

// A linear search that returns the first match, or null. The pointer leads into the vector, so
// adding or removing sessions can invalidate it; do not keep it across such a change.
ExternalSession* ExternalBook::find(const std::string& id) {
  for (auto& entry : sessions) {
    if (entry.summary.value("id", "") == id) return &entry;
  }
  return nullptr;
}

const json& external_script(const LegacyEngine& engine) {
  // Static because the function returns a reference, which must stay valid after the call.
  static const json empty = json::object();
  const auto& script = engine.scenario.external;
  // Anything but an object is replaced by the empty one, since reading a key with a default throws
  // on other JSON types.
  return script.is_object() ? script : empty;
}

ExternalBook& external_of(LegacyEngine& engine) {
  auto& book = engine.state.external;
  // extraSessions is read only when the book is first built; changing the script later does not
  // add sessions to an existing book.
  if (!book) {
    book = std::make_shared<ExternalBook>();
    const auto& script = external_script(engine);
    book->sessions = sample_sessions(script.value("extraSessions", 0));
  }
  return *book;
}

// Only "runtime" can create, remove or open a terminal; "codex" can be steered and observed live,
// and the other three can do none of these. The version key is left out for some sources, so
// readers must treat it as optional.
json external_sources() {
  return json::array({
      {{"id", "codex"},
       {"label", "Codex"},
       {"version", "0.40.0"},
       {"state", "ready"},
       {"capabilities", capabilities(false, true, false, false, true)}},
      {{"id", "claude"},
       {"label", "Claude Code"},
       {"version", "2.0.1"},
       {"state", "ready"},
       {"capabilities", capabilities(false, false, false, false, false)}},
      {{"id", "opencode"},
       {"label", "OpenCode"},
       {"state", "adapter_required"},
       {"capabilities", capabilities(false, false, false, false, false)}},
      {{"id", "agy"},
       {"label", "Antigravity"},
       {"state", "not_installed"},
       {"capabilities", capabilities(false, false, false, false, false)}},
      {{"id", "runtime"},
       {"label", "Tavo Live"},
       {"state", "ready"},
       {"capabilities", capabilities(true, true, true, true, true)}},
  });
}

// The two optional keys are omitted rather than sent empty. For example, cx-billing carries
// controlMode "live" and no reason, while cl-notes carries a reason and no controlMode.
json transcript_of(const ExternalSession& session) {
  json answer = {{"session", session.summary}, {"messages", session.messages}, {"readOnly", session.read_only}};
  if (!session.control_mode.empty()) answer["controlMode"] = session.control_mode;
  if (!session.unavailable_reason.empty()) answer["continuationUnavailableReason"] = session.unavailable_reason;
  return answer;
}

std::string base64_of(const std::string& bytes) {
  static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Every started group of 3 bytes takes 4 characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    // The casts to unsigned char keep bytes from 0x80 up from being sign-extended and spilling
    // into their neighbours' bits. "Man" packs to 0x4D616E, whose 6-bit parts 19, 22, 5 and 46
    // give "TWFu".
    const unsigned n = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += {digits[(n >> 18) & 63], digits[(n >> 12) & 63], digits[(n >> 6) & 63], digits[n & 63]};
  }
  // One or two bytes are left over, and padding fills the group: "Ma" becomes "TWE=" and "M"
  // becomes "TQ==". Input whose length is a multiple of 3, including empty input, skips this.
  if (i < bytes.size()) {
    const bool two = i + 1 < bytes.size();
    const unsigned n =
        (static_cast<unsigned char>(bytes[i]) << 16) | (two ? static_cast<unsigned char>(bytes[i + 1]) << 8 : 0);
    out += {digits[(n >> 18) & 63], digits[(n >> 12) & 63], two ? digits[(n >> 6) & 63] : '=', '='};
  }
  return out;
}

}  // namespace tavo::fake_engine
