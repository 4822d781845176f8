// Coding sessions of this computer: listing by source with search and
// paging, reading, resuming, starting managed ones, and running turns whose
// progress arrives as `external.event.*`. Submit, steer and interrupt keep
// the first outcome of each command id. A submitted text steers its turn:
// "approve" raises the session's own approval, "question" an external
// question, "long" keeps the turn open until it is stopped, and "branch"
// continues it in a new session.
#include <algorithm>
#include <cctype>
#include <cstdio>

#include "base/iso_time.hpp"
#include "base/main_loop_timer.hpp"
#include "jsonrpc/rpc_errors.hpp"
#include "jsonrpc/rpc_params.hpp"
#include "legacy/command_receipts.hpp"
#include "legacy/external_book.hpp"
#include "legacy/method_families.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

constexpr const char* kDurable = "external.sessions.command-idempotency.durable.v2";
// With this step a turn reports progress at 150 ms, raises its approval or question at 300 ms, or
// ends by itself at 450 ms.
constexpr int kTurnStepMs = 150;
// A turn asked to run "long" stays open until it is stopped.
constexpr int kLongTurnMs = 20000;

// std::tolower is undefined for negative values, so each byte goes in as unsigned char; plain char
// may be signed and would break on non-ASCII titles.
std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// Hands out the live entry of the book, so edits through the reference stick. Create, remove and a
// branching turn change that list, so code that runs later must keep the id and look the session
// up again.
ExternalSession& session_of(LegacyEngine& engine, const json& params) {
  auto* found = external_of(engine).find(string_param(params, "sessionId"));
  if (!found) fail(kInvalidParams, "unknown external session");
  return *found;
}

json list(const LegacyCall& call) {
  auto& book = external_of(call.engine);
  const auto source = optional_string_param(call.params, "sourceId");
  const auto search = lower(optional_string_param(call.params, "search").value_or(""));
  const auto cursor = optional_string_param(call.params, "cursor");
  // A missing limit means 100. Values outside 1 to 200 are refused rather than clamped, which also
  // makes the later cast to size_t lossless.
  const long long limit = call.params.contains("limit") ? integer_param(call.params, "limit") : 100;
  if (limit < 1 || limit > 200) refuse_params();
  size_t start = 0;
  if (cursor) {
    try {
      // The cursor is the decimal offset that an earlier page returned. std::stoul throws for text
      // that is no number or is too large, and both cases become an invalid-params answer.
      start = std::stoul(*cursor);
    } catch (const std::exception&) {
      fail(kInvalidParams, "invalid cursor");
    }
  }
  json matching = json::array();
  for (const auto& entry : book.sessions) {
    const auto& summary = entry.summary;
    if (source && summary.value("sourceId", "") != *source) continue;
    // Title and workspace name are joined by a space and lowered like the search text, so title
    // "Fix Login" in workspace "api" is matched as "fix login api" and one search covers both.
    const auto haystack = lower(summary.value("title", "") + " " + summary.value("workspaceName", ""));
    if (!search.empty() && haystack.find(search) == std::string::npos) continue;
    matching.push_back(summary);
  }
  json page = json::array();
  // An offset past the last match leaves the page empty, and the next cursor is then null.
  for (size_t i = start; i < matching.size() && page.size() < static_cast<size_t>(limit); ++i)
    page.push_back(matching[i]);
  // With 250 matches, cursor "100" and limit 100, end is 200 and becomes the next cursor; the page
  // after it holds 50, reaches 250 and returns null. The offset counts filtered matches, so a
  // cursor fits only the same source and search.
  const size_t end = start + page.size();
  return {{"sources", external_sources()},
          {"sessions", page},
          {"page", {{"nextCursor", end < matching.size() ? json(std::to_string(end)) : json(nullptr)}}}};
}

json read(const LegacyCall& call) { return transcript_of(session_of(call.engine, call.params)); }

// An unavailable session is no error here: it comes back unchanged, still read-only if it was, and
// submit goes on refusing it while that flag is set.
json resume(const LegacyCall& call) {
  auto& session = session_of(call.engine, call.params);
  // A provider whose sign-in the engine cannot reuse stays history.
  if (session.unavailable_reason.empty()) {
    session.read_only = false;
    session.control_mode = "managed";
    // Only a stored session becomes idle. One that is working keeps its state, since resuming does
    // not touch a running turn.
    if (session.summary.value("state", "") == "stored") session.summary["state"] = "idle";
  }
  return transcript_of(session);
}

json create(const LegacyCall& call) {
  if (string_param(call.params, "sourceId") != "runtime")
    fail(kInvalidParams, "only the managed runtime starts sessions");
  const auto cwd = string_param(call.params, "cwd");
  const auto kind = string_param(call.params, "agentKind");
  if (kind != "codex" && kind != "claude") fail(kInvalidParams, "unknown agent kind");
  auto& book = external_of(call.engine);
  ExternalSession created;
  // The book's one counter also numbers turns, questions and terminal streams, so ids stay
  // distinct but their numbers have gaps.
  const auto id = "rt-new-" + std::to_string(book.next_id++);
  // The workspace takes the last path part: "/home/me/api" gives "api", and a path without a slash
  // is used whole.
  const auto slash = cwd.find_last_of('/');
  created.summary = {{"id", id},
                     {"sourceId", "runtime"},
                     {"agentKind", kind},
                     {"title", "New Tavo Live session"},
                     {"workspaceName", slash == std::string::npos ? cwd : cwd.substr(slash + 1)},
                     {"state", "idle"},
                     {"updatedAt", "2026-12-17T12:30:00Z"}};
  created.control_mode = "managed";
  // New sessions go to the front, so they lead the list. The book stores its own copy, which
  // leaves `created` valid for the answer below.
  book.sessions.insert(book.sessions.begin(), created);
  return transcript_of(created);
}

// Each step of a turn runs later, and only while that turn is still the
// session's running one.
void later(LegacyEngine& engine, const std::string& session_id, int generation, int delay,
           std::function<void(ExternalSession&)> step) {
  // The timer holds the session id, not the reference, because the session may be moved or removed
  // before it fires. The engine is held by reference and must outlive all pending timers.
  run_after(delay, [&engine, session_id, generation, step = std::move(step)] {
    // A step is dropped when the session is gone, when a newer turn or an interrupt has raised the
    // generation, or when the turn has already ended.
    auto* session = external_of(engine).find(session_id);
    if (session && session->turn_generation == generation && !session->running_turn.empty()) step(*session);
  });
}

// Closes the running turn and reports it. For a session "a" that continued in "a-branch", the
// event carries "a-branch" as sessionId and "a" as requestedSessionId; otherwise both are "a".
void end_turn(LegacyEngine& engine, ExternalSession& session, const std::string& continued_in) {
  const auto id = session.summary.value("id", "");
  // The turn id is copied first, because the event needs it after the field is cleared.
  const auto turn = session.running_turn;
  session.running_turn.clear();
  session.summary["state"] = "idle";
  json event = {{"sessionId", continued_in.empty() ? id : continued_in}, {"requestedSessionId", id}, {"turnId", turn}};
  engine.emit("external.event.turn_end", event);
}

// Expects that no turn is running, which submit checks. It sets up the turn at once and leaves
// everything after the start event to timed steps, chosen by the words in the text.
void run_turn(LegacyEngine& engine, ExternalSession& session, const std::string& text) {
  const auto id = session.summary.value("id", "");
  const auto turn = "turn-" + std::to_string(external_of(engine).next_id++);
  // Raising the generation makes steps left over from an earlier turn fail the check in `later`,
  // so they cannot act on this one.
  const int generation = ++session.turn_generation;
  session.running_turn = turn;
  session.summary["state"] = "working";
  session.messages.push_back({{"id", turn + ":user"}, {"role", "user"}, {"text", text}});
  // The reply is stored at the start, so reading the transcript during the turn already shows
  // "Done: ..." before any progress event arrives.
  session.messages.push_back({{"id", turn + ":reply"}, {"role", "assistant"}, {"text", "Done: " + text}});
  engine.announce("external.event.turn_start", {{"sessionId", id}, {"turnId", turn}});
  // This first step is scheduled for every turn, whichever branch below decides how it goes on.
  later(engine, id, generation, kTurnStepMs, [&engine, turn](ExternalSession& s) {
    const auto sid = s.summary.value("id", "");
    engine.emit("external.event.text", {{"sessionId", sid}, {"turnId", turn}, {"delta", "Working on it. "}});
    engine.emit("external.event.tool",
                {{"sessionId", sid}, {"turnId", turn}, {"name", "shell"}, {"preview", "npm test"}});
    engine.emit("external.event.notice", {{"sessionId", sid}, {"turnId", turn}, {"text", "Tests passed"}});
  });
  // The words are matched as case-sensitive substrings in this order: "approved" counts, "Approve"
  // does not, and a text with both "approve" and "question" raises only the approval.
  if (text.find("approve") != std::string::npos) {
    later(engine, id, generation, kTurnStepMs * 2, [&engine, turn](ExternalSession& s) {
      const auto sid = s.summary.value("id", "");
      const auto approval = "ext-approval-" + turn;
      // The approval is stored under its id before the event names it, so an answer to the event
      // can find it.
      engine.state.approvals[approval] = {{"approvalId", approval}, {"sessionId", sid}};
      engine.emit("external.approval.request", {{"sessionId", sid},
                                                {"turnId", turn},
                                                {"approvalId", approval},
                                                {"question", "Run npm install?"},
                                                {"allowAlways", true}});
    });
    // No ending step is scheduled on this path. The turn stays open and further submits are
    // refused until something ends it, such as an interrupt.
    return;
  }
  if (text.find("question") != std::string::npos) {
    later(engine, id, generation, kTurnStepMs * 2, [&engine, turn](ExternalSession& s) {
      // A UUID made unique per turn by its number.
      char question_id[40];
      // The number is padded to twelve digits, so 7 ends the id with 000000000007. That makes 36
      // characters plus the terminator, which fits the buffer of 40.
      std::snprintf(question_id, sizeof question_id, "00000000-0000-4000-8000-%012lld", external_of(engine).next_id++);
      const json request = {
          {"questionId", question_id},
          {"sessionId", s.summary.value("id", "")},
          {"turnId", turn},
          {"expiresAt", iso_time_from_now(600)},
          {"questions", json::array({{{"id", "q1"},
                                      {"question", "Which database should the tests use?"},
                                      {"options", json::array({{{"label", "Postgres"}}, {{"label", "SQLite"}}})}}})}};
      // Recorded before it is emitted, with the same JSON, so the stored request and the event
      // agree.
      record_delegated_request(engine.state, "external.question.request", request);
      engine.emit("external.question.request", request);
    });
    return;
  }
  if (text.find("long") != std::string::npos) {
    // Without an interrupt this timer ends the turn after 20 seconds. An interrupt raises the
    // generation, and the timer then does nothing.
    later(engine, id, generation, kLongTurnMs, [&engine](ExternalSession& s) { end_turn(engine, s, ""); });
    return;
  }
  const bool branch = text.find("branch") != std::string::npos;
  // The plain ending comes at 450 ms, after the progress step at 150 ms, so text, tool and notice
  // events precede the turn's end.
  later(engine, id, generation, kTurnStepMs * 3, [&engine, branch](ExternalSession& s) {
    std::string continued;
    if (branch) {
      // The branch starts as a full copy, including the messages of this turn. Session "rt-new-4"
      // continues as "rt-new-4-branch" with "(continued)" added to its title.
      auto copy = s;
      continued = s.summary.value("id", "") + "-branch";
      copy.summary["id"] = continued;
      copy.summary["title"] = s.summary.value("title", "") + " (continued)";
      // The turn belongs to the original session, so the copy must not claim it; otherwise submit
      // would refuse the branch as busy.
      copy.running_turn.clear();
      external_of(engine).sessions.insert(external_of(engine).sessions.begin(), copy);
    }
    end_turn(engine, *external_of(engine).find(s.summary.value("id", "")), continued);
  });
}

// Runs a command once per command id and reports its settling.
LegacyHandler command(std::function<json(const LegacyCall&)> act) {
  // Wraps an action so that the caller's answer and the settling event come from the same outcome.
  // A call without a command id still runs but sends no settling event.
  return [act = std::move(act)](const LegacyCall& call) {
    const auto command_id = optional_string_param(call.params, "commandId");
    try {
      json result = once_per_command(
          call, [&] { return act(call); }, kDurable);
      if (command_id) call.engine.announce("external.event.command_committed", {{"commandId", *command_id}});
      return result;
    } catch (const RpcFailure&) {
      if (command_id) call.engine.announce("external.event.command_failed", {{"commandId", *command_id}});
      // The failure is thrown on after it is announced, so the caller still receives the error
      // itself.
      throw;
    }
  };
}

json submit(const LegacyCall& call) {
  auto& session = session_of(call.engine, call.params);
  const auto text = string_param(call.params, "text");
  // A session that is still history must go through resume first, which clears this flag.
  if (session.read_only) fail(kEngineError, "resume the session before continuing it");
  if (!session.running_turn.empty()) fail(kEngineError, "a turn is already running");
  run_turn(call.engine, session, text);
  // run_turn sets the running turn before it returns, so the answer can already name it although
  // the steps are still to come.
  return {{"sessionId", session.summary.value("id", "")}, {"turnId", session.running_turn}};
}

json steer(const LegacyCall& call) {
  auto& session = session_of(call.engine, call.params);
  const auto text = string_param(call.params, "text");
  const auto expected = optional_string_param(call.params, "expectedTurnId");
  if (session.running_turn.empty()) fail(kEngineError, "no turn is running");
  // A follow-up meant for an earlier turn is refused instead of reaching the next one. Callers
  // that leave out the expected id accept whichever turn is running.
  if (expected && *expected != session.running_turn) fail(kEngineError, "the running turn changed");
  // Steering only reports the text as a delta; it adds no message to the transcript and does not
  // change the steps already scheduled.
  call.engine.announce("external.event.text", {{"sessionId", session.summary.value("id", "")},
                                               {"turnId", session.running_turn},
                                               {"delta", "Follow-up taken: " + text}});
  return json::object();
}

json interrupt(const LegacyCall& call) {
  auto& session = session_of(call.engine, call.params);
  const auto expected = optional_string_param(call.params, "expectedTurnId");
  // A stop that arrives after the turn ended by itself succeeds quietly, because the two can cross
  // on the way.
  if (session.running_turn.empty()) return json::object();
  if (expected && *expected != session.running_turn) fail(kEngineError, "the running turn changed");
  // This disarms every step still waiting for the turn. The turn itself stays marked as running
  // until the timer below fires, so a submit in between is refused.
  session.turn_generation += 1;
  auto* engine = &call.engine;
  const auto id = session.summary.value("id", "");
  // The end is reported after this handler has returned. It bypasses `later`, whose generation
  // check is meant to stop the old steps, and looks the session up again in case it was removed
  // meanwhile.
  run_after(0, [engine, id] {
    if (auto* s = external_of(*engine).find(id)) end_turn(*engine, *s, "");
  });
  return json::object();
}

json remove(const LegacyCall& call) {
  auto& book = external_of(call.engine);
  auto& session = session_of(call.engine, call.params);
  if (session.summary.value("sourceId", "") != "runtime") fail(kInvalidParams, "only managed sessions can be removed");
  // The id is copied because the erase destroys the session that the reference points to, while
  // the comparison still needs it.
  const auto id = session.summary.value("id", "");
  // A running turn does not block removal: its pending steps no longer find the session and do
  // nothing.
  std::erase_if(book.sessions, [&](const ExternalSession& entry) { return entry.summary.value("id", "") == id; });
  return json::object();
}

}  // namespace

void add_external_session_methods(LegacyMethodTable& table) {
  table["external.sources.list"] = [](const LegacyCall&) { return json{{"sources", external_sources()}}; };
  table["external.sessions.list"] = list;
  table["external.sessions.read"] = read;
  table["external.sessions.resume"] = resume;
  table["external.sessions.create"] = create;
  // These three go through `command` because a repeated submit, steer or interrupt must not act
  // twice; create, resume and remove run on every call.
  table["external.sessions.submit"] = command(submit);
  table["external.sessions.steer"] = command(steer);
  table["external.sessions.interrupt"] = command(interrupt);
  table["external.sessions.remove"] = remove;
}

void add_external_methods(LegacyMethodTable& table) {
  add_external_session_methods(table);
  add_external_terminal_methods(table);
  add_coding_link_methods(table);
}

}  // namespace tavo::fake_engine
