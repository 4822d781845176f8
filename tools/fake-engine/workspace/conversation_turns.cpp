/*
 * Plays a scripted conversation turn on timers against a colleague's state. start_turn picks the
 * script, marks the colleague as running, appends a stage report and a timing record, and
 * schedules each step with one shared Turn. play looks these records up again by run id and turns
 * the step into events, time points, previews or history, until an answer, a failure or a block
 * closes them through finish_records. stop_turn closes them early; steps still waiting do nothing
 * once the colleague's run id or run state has changed.
 */
#include "workspace/conversation_turns.hpp"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <vector>

#include "base/main_loop_timer.hpp"
#include "base/random_ids.hpp"
#include "workspace/notifications.hpp"
#include "workspace/scripted_waits.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

enum class StepKind {
  SpawnStart,    // the runtime process starts
  SpawnEnd,      // ... and is up
  Dispatch,      // the first model call goes out
  Preview,       // a preview step (the first one is the first token)
  ToolStart,     // a tool call starts
  ToolEnd,       // ... ends, and its result joins the history
  Answer,        // the answer settles the turn
  Fail,          // the runtime fails; `text` is the failure kind
  Compact,       // the context is summarised before the answer
  Block,         // the run is blocked; `text` names the block (scripted_waits), the task waits for recovery
  BlockCooling,  // ... after repeated start failures, with a retry cooldown
};

// at_ms counts from the start of the turn, not from the step before. It is also the time written
// to the records, so these show the script's numbers and not the timer's real delay.
struct TurnStep {
  int at_ms;
  StepKind kind;
  std::string text;  // the preview text, the tool name, the failure kind; "" for none
};

// Time points of a message, counted from the Core's receipt (T1 = 0).
constexpr int kAdmittedMs = 2;
// Admission and dispatch are not played as steps: start_turn writes both points at once. Script
// times for the first model call should lie after this value to keep the points in order.
constexpr int kDispatchedMs = 5;
// One minute, long enough for a test to see the waiting states and stop the turn before the next
// step comes.
constexpr int kLongMs = 60'000;

// The order matters: a tool must start before it ends, and the answer comes last because it takes
// the run out of "running", after which play ignores further steps.
const std::vector<TurnStep> kReply = {
    {0, StepKind::SpawnStart, ""},
    {60, StepKind::SpawnEnd, ""},
    {80, StepKind::Dispatch, ""},
    {120, StepKind::Preview, "Working"},
    {160, StepKind::ToolStart, "workspace_read"},
    {200, StepKind::ToolEnd, "workspace_read"},
    {240, StepKind::Preview, "Working on it"},
    {400, StepKind::Answer, ""},
};

// Goes into the block of a BlockCooling step; a plain Block step passes 0 instead.
constexpr int kCooldownMs = 3'000;

// "block_<name>" for every block the scripts know, and "cooldown_<kind>" for
// a runtime failure after repeated start failures.
std::map<std::string, std::vector<TurnStep>> block_scripts() {
  std::map<std::string, std::vector<TurnStep>> table;
  for (const auto& name : block_names()) {
    // The process starts at 0 and the block comes at 100 with no SpawnEnd between, so play closes
    // the open start as an error lasting 100 ms.
    table["block_" + name] = {{0, StepKind::SpawnStart, ""}, {100, StepKind::Block, name}};
    if (is_runtime_failure_kind(name))
      table["cooldown_" + name] = {{0, StepKind::SpawnStart, ""}, {100, StepKind::BlockCooling, name}};
  }
  return table;
}

// Script name -> steps. Tests choose them through the scenario's "turns".
const std::map<std::string, std::vector<TurnStep>>& turn_scripts() {
  // Built once, at the first use, and then shared. The references given out stay valid for the
  // rest of the program.
  static const std::map<std::string, std::vector<TurnStep>> table = [] {
    std::map<std::string, std::vector<TurnStep>> scripts = block_scripts();
    scripts.insert({
        {"reply", kReply},
        // The runtime process takes a minute to start: the wait line shows,
        // then the slow-start hint; Stop ends it.
        {"slow_start",
         {{0, StepKind::SpawnStart, ""},
          {kLongMs, StepKind::SpawnEnd, ""},
          {kLongMs + 20, StepKind::Dispatch, ""},
          {kLongMs + 40, StepKind::Preview, "Working"},
          {kLongMs + 100, StepKind::Answer, ""}}},
        // The model never answers in time: nothing at all after the dispatch.
        {"silence",
         {{0, StepKind::SpawnStart, ""},
          {40, StepKind::SpawnEnd, ""},
          {60, StepKind::Dispatch, ""},
          {kLongMs * 2, StepKind::Answer, ""}}},
        {"network_failure",
         {{0, StepKind::SpawnStart, ""},
          {60, StepKind::SpawnEnd, ""},
          {80, StepKind::Dispatch, ""},
          {300, StepKind::Fail, "runtime_network"}}},
        {"auth_failure", {{0, StepKind::SpawnStart, ""}, {150, StepKind::Fail, "runtime_auth_required"}}},
        {"compaction",
         {{0, StepKind::SpawnStart, ""},
          {60, StepKind::SpawnEnd, ""},
          {80, StepKind::Dispatch, ""},
          {100, StepKind::Compact, ""},
          {160, StepKind::Preview, "Working"},
          {240, StepKind::Preview, "Working on it"},
          {400, StepKind::Answer, ""}}},
        // An answer with Markdown, code and a media item of the Workspace.
        {"rich", kReply},
    });
    return scripts;
  }();
  return table;
}

std::string utc_now_iso() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  // The calendar parts below hold whole seconds, so the milliseconds are taken apart here:
  // 1,700,000,000,123 ms since the epoch leaves 123.
  const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", parts.tm_year + 1900, parts.tm_mon + 1,
                parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, static_cast<int>(ms));
  return text;
}

// Good for differences alone. The steady clock does not jump when the system time is set, so a
// run's elapsed time cannot turn negative.
long long steady_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// When each run started, so a stop closes its records at the real time.
std::map<std::string, long long>& run_starts() {
  // start_turn adds the entry and finish_records removes it, so a run that was closed leaves
  // nothing behind.
  static std::map<std::string, long long> starts;
  return starts;
}

// The turn in flight: enough to find its records again when a step fires.
struct Turn {
  // Holds ids instead of pointers to the space, colleague or records, because those may move or
  // vanish between two steps. The engine is a plain pointer that is not owned, so it must outlive
  // the waiting timers.
  WorkspaceEngine* engine;
  std::string workspace_id;
  std::string agent_id;
  std::string run_id;
  std::string message;
  std::string script;
  json preview_base;
  int preview_seq = 0;
  int event_seq = 0;
  int tool_calls = 0;
};

FakeColleague* colleague_of(const Turn& turn) {
  FakeSpace* space = turn.engine->workspace.space(turn.workspace_id);
  FakeColleague* colleague = space ? space->colleague(turn.agent_id) : nullptr;
  // A stopped, ended or replaced run plays no further step.
  return colleague && colleague->run_id == turn.run_id && colleague->run_state == "running" ? colleague : nullptr;
}

// The pointer goes into the list and is valid until records are added or removed; null means the
// run has no record there, for example because keep_last dropped it.
json* record_of(json& list, const std::string& run_id) {
  for (auto& record : list) {
    if (record.value("runId", "") == run_id) return &record;
  }
  return nullptr;
}

// Taking an event uses up the next sequence number, so call this just for events that are then
// appended, and in that order. Fields that do not apply stay null for the caller to fill.
json stage_event(Turn& turn, const char* kind, const char* phase, int offset_ms) {
  return {{"seq", ++turn.event_seq}, {"kind", kind},        {"phase", phase},      {"offsetMs", offset_ms},
          {"durationMs", nullptr},   {"call", nullptr},     {"toolName", nullptr}, {"outcome", nullptr},
          {"source", "host"},        {"errorKind", nullptr}};
}

// The start event of a span that an end closes now.
int started_at(const json& report, const char* kind, const json& call) {
  // Searches from the newest event back, so of several starts of one kind the latest counts. Tool
  // calls are told apart by their call number, while a spawn has null on both sides. Without a
  // matching start the result is 0, and the span counts from the start of the turn.
  for (auto it = report["events"].rbegin(); it != report["events"].rend(); ++it) {
    if ((*it)["kind"] == kind && (*it)["phase"] == "start" && (*it)["call"] == call)
      return (*it)["offsetMs"].get<int>();
  }
  return 0;
}

void end_span(Turn& turn, json& report, const char* kind, int at, const json& call, const json& tool,
              const char* outcome, const json& error_kind) {
  json end = stage_event(turn, kind, "end", at);
  // In the "reply" script the tool starts at 160 and ends at 200, which gives 40.
  end["durationMs"] = at - started_at(report, kind, call);
  end["call"] = call;
  end["toolName"] = tool;
  end["outcome"] = outcome;
  end["errorKind"] = error_kind;
  if (std::string(kind) == "tool_call") end["source"] = "native_event";
  report["events"].push_back(end);
}

// The first value written wins, so a later step cannot move a point that was already reached.
void set_point(json& timing, const char* point, int at) {
  if (timing["points"][point].is_null()) timing["points"][point] = at;
}

// Pairs ends with starts in order. A start without an end leaves the count at 1, which is open;
// "network_failure" ends its spawn at 60, so at 300 the count is 0 and no second end is written.
bool has_open(const json& report, const char* kind) {
  int open = 0;
  for (const auto& event : report["events"]) {
    if (event["kind"] != kind) continue;
    if (event["phase"] == "start") open += 1;
    if (event["phase"] == "end" && open > 0) open -= 1;
  }
  return open > 0;
}

// `replied`: the answer reached the Core (T8) before the turn ended (T9).
void finish_records(Turn& turn, FakeColleague& colleague, int at, const char* state, const json& error_kind,
                    bool replied) {
  json* report = record_of(colleague.runtime_stages, turn.run_id);
  // A report is closed once. If it has already left "running", no second "complete" event is
  // added.
  if (report && (*report)["state"] == "running") {
    json complete = stage_event(turn, "complete", "mark", at);
    complete["durationMs"] = at;
    // The outcome has just three values: any state other than "completed" or "cancelled" becomes
    // "error".
    complete["outcome"] = std::string(state) == "completed"   ? "completed"
                          : std::string(state) == "cancelled" ? "cancelled"
                                                              : "error";
    complete["errorKind"] = error_kind;
    (*report)["events"].push_back(complete);
    (*report)["state"] = state;
    (*report)["durationMs"] = at;
    (*report)["errorKind"] = error_kind;
  }
  if (json* timing = record_of(colleague.message_timings, turn.run_id)) {
    // After an answer T8 and T9 get the same time. A failed, blocked or stopped run leaves T8
    // null, which shows that no answer arrived.
    if (replied) set_point(*timing, "T8", at);
    set_point(*timing, "T9", at);
  }
  run_starts().erase(turn.run_id);
}

// Echoes the user's message, so "hello" gives "Done: hello"; the "rich" script ignores the message
// and returns fixed Markdown.
std::string answer_text(const Turn& turn) {
  if (turn.script != "rich") return "Done: " + turn.message;
  return "## Launch note\n\nThe build is **ready**. Steps:\n\n1. Tag the release\n2. Publish the notes\n\n"
         "```sh\ngit tag v1.2.1 && git push --tags\n```\n\n![Release chart](/workspace/media/chart.png)\n";
}

// The ids and the time are real, the token counts and the summary are fixed. The afterTokens value
// must match the contextTokens that play writes for the same step.
json compaction(const Turn& turn, const FakeColleague& colleague) {
  return {
      {"id", random_uuid()},
      {"agentId", colleague.agent_id},
      {"sessionId", colleague.session_id},
      {"runId", turn.run_id},
      {"at", utc_now_iso()},
      {"runtimeId", "codex"},
      {"method", "codex-native"},
      {"status", "completed"},
      {"historyStart", 0},
      {"beforeTokens", 48'000},
      {"afterTokens", 6'000},
      {"summary",
       {{"goals", {"Ship the launch note"}},
        {"decisions", {"Keep it to one paragraph"}},
        {"unfinished", {"Confirm the date"}},
        {"references", {"notes/launch.md"}},
        {"cards", json::array()},
        {"recent", {{{"role", "user"}, {"text", "Make it shorter."}}}}}},
      {"usage", {{"requests", 1}, {"inputTokens", 48'000}, {"outputTokens", 900}, {"cachedInputTokens", 12'000}}},
  };
}

// Each preview carries the full text so far, not the added part: "Working" is followed by "Working
// on it". The sequence starts at 1 and replaces the value in the copied base. Nothing is stored in
// the history.
void send_preview(Turn& turn, const std::string& text) {
  json record = turn.preview_base;
  record["seq"] = ++turn.preview_seq;
  record["text"] = text;
  turn.engine->broadcast(notification_message("workspace.assistant.preview", record, turn.engine->workspace));
}

// Applies one step to the live state. The colleague and both records are looked up anew each time,
// and if one is missing the step is dropped without a trace, which is how leftovers of a stopped
// or replaced run end.
void play(Turn& turn, const TurnStep& step) {
  FakeColleague* colleague = colleague_of(turn);
  if (!colleague) return;
  json* report = record_of(colleague->runtime_stages, turn.run_id);
  json* timing = record_of(colleague->message_timings, turn.run_id);
  if (!report || !timing) return;
  const int at = step.at_ms;
  switch (step.kind) {
    case StepKind::SpawnStart:
      (*report)["events"].push_back(stage_event(turn, "spawn", "start", at));
      break;
    case StepKind::SpawnEnd:
      // A spawn has no call number and no tool, and the nulls here must match those of its start
      // event for the duration to be found.
      end_span(turn, *report, "spawn", at, nullptr, nullptr, "completed", nullptr);
      break;
    case StepKind::Dispatch:
      set_point(*timing, "T4", at);
      break;
    case StepKind::Preview: {
      // Tested before send_preview, which raises the counter; the other way round the first token
      // would not be recorded. T5 and T6 both take its time.
      if (turn.preview_seq == 0) {
        json first = stage_event(turn, "first_token", "mark", at);
        first["source"] = "provider_stream";
        (*report)["events"].push_back(first);
        set_point(*timing, "T5", at);
        set_point(*timing, "T6", at);
      }
      send_preview(turn, step.text);
      return;  // a preview alone changes no view
    }
    case StepKind::ToolStart: {
      json start = stage_event(turn, "tool_call", "start", at);
      // The number links this start to its end. ToolEnd uses the current counter, so a script has
      // to end one tool before it starts the next.
      start["call"] = ++turn.tool_calls;
      start["toolName"] = step.text;
      start["source"] = "native_event";
      start["targetLabel"] = "notes.md";
      (*report)["events"].push_back(start);
      break;
    }
    case StepKind::ToolEnd: {
      end_span(turn, *report, "tool_call", at, turn.tool_calls, step.text, "completed", nullptr);
      // end_span has just appended the end event, so the last one in the list is the one to label.
      report->at("events").back()["targetLabel"] = "notes.md";
      // A tool call leaves two history entries: an assistant entry with empty text that names the
      // tool, then a tool entry with its result. The answer follows later as an entry of its own.
      colleague->history.push_back(
          {{"role", "assistant"}, {"text", ""}, {"tools", json::array({step.text})}, {"createdAt", utc_now_iso()}});
      const json result = {{"name", step.text}, {"content", "notes.md: 12 lines read"}, {"isError", false}};
      colleague->history.push_back({{"role", "tool"}, {"results", json::array({result})}});
      break;
    }
    case StepKind::Compact:
      colleague->context_compactions.push_back(compaction(turn, *colleague));
      (*report)["contextTokens"] = 6'000;
      break;
    case StepKind::Answer:
      colleague->history.push_back(
          {{"role", "assistant"}, {"text", answer_text(turn)}, {"tools", json::array()}, {"createdAt", utc_now_iso()}});
      finish_records(turn, *colleague, at, "completed", nullptr, true);
      // The conversation keeps naming its last run, as the Core does.
      colleague->run_state = "idle";
      // The space is looked up again by its id, since the Turn keeps no pointer to it.
      if (FakeSpace* space = turn.engine->workspace.space(turn.workspace_id))
        wait_on_user(*turn.engine, *space, *colleague, turn.message);
      break;
    case StepKind::Fail:
      // Closes a spawn that was still starting, so the report has no open span. "auth_failure"
      // fails at 150 without a SpawnEnd and needs this; "network_failure" does not.
      if (has_open(*report, "spawn")) end_span(turn, *report, "spawn", at, nullptr, nullptr, "error", step.text);
      finish_records(turn, *colleague, at, "error", step.text, false);
      colleague->block_reason = runtime_block_reason(step.text, 0);
      colleague->run_state = "error";
      break;
    case StepKind::Block:
    case StepKind::BlockCooling:
      // The conversation is idle again; its task waits for recovery.
      if (has_open(*report, "spawn")) end_span(turn, *report, "spawn", at, nullptr, nullptr, "error", step.text);
      // The report ends as "error" although the conversation goes back to idle: the run is over,
      // and it is the task that stays blocked.
      finish_records(turn, *colleague, at, "error", step.text, false);
      {
        ScriptedBlock block = scripted_block(step.text, step.kind == StepKind::BlockCooling ? kCooldownMs : 0);
        colleague->block_reason = block.block_reason;
        colleague->admission_reason = block.admission_reason;
      }
      colleague->run_state = "idle";
      colleague->task_state = "blocked";
      break;
  }
  // Reached by every step that changed the stored state, closing ones included, so a view can tell
  // that its copy is old before it is asked to reread.
  colleague->revision += 1;
  turn.engine->announce_change(turn.workspace_id, turn.agent_id);
}

// Keeps at most the last `limit` records, as the Core does.
void keep_last(json& list, std::size_t limit) {
  while (list.size() > limit) list.erase(list.begin());
}

// Takes the scripts in turn and then repeats the last one. With ["reply", "silence"], the first
// turn replies and the second and all later ones are silent. Without a list, every turn is a
// "reply".
std::string next_script(WorkspaceEngine& engine) {
  const auto& turns = engine.scenario.turns;
  if (turns.empty()) return "reply";
  const std::size_t index = std::min(engine.workspace.turns_started, turns.size() - 1);
  return turns[index];
}

}  // namespace

// Lets script names be checked beforehand. start_turn looks its script up with at(), which throws
// for a name that is not in the table.
bool is_turn_script(const std::string& name) { return turn_scripts().count(name) > 0; }

std::string start_turn(WorkspaceEngine& engine, FakeSpace& space, FakeColleague& colleague,
                       const std::string& request_id, const std::string& message) {
  // Must run before the counter below is raised, since the number of turns started so far is the
  // index of this one.
  const std::string script = next_script(engine);
  engine.workspace.turns_started += 1;
  const std::string run_id = random_uuid();
  const std::string attempt_id = random_uuid();
  // The turn belongs to the last user message.
  int history_start = 0;
  // The message has to be in the history before the call, because this function does not add it.
  // The loop keeps the index of the last user entry: for user, assistant, user the start is 2. It
  // stays 0 when there is none.
  for (std::size_t i = 0; i < colleague.history.size(); ++i) {
    if (colleague.history[i].value("role", "") == "user") history_start = static_cast<int>(i);
  }
  run_starts()[run_id] = steady_ms();
  colleague.run_id = run_id;
  colleague.run_state = "running";
  // A new turn clears what the last block or failure left behind. A blocked task runs again if the
  // colleague has a task id, and otherwise its state is emptied.
  colleague.block_reason = nullptr;
  colleague.admission_reason.clear();
  if (colleague.task_state == "blocked") colleague.task_state = colleague.task_id.empty() ? "" : "running";
  colleague.revision += 1;

  // The same identity goes into the report, the timing record and each preview, so a reader can
  // match the three by run.
  const json identity = {{"workspaceId", space.workspace_id},
                         {"resourceGeneration", space.resource_generation},
                         {"agentId", colleague.agent_id},
                         {"sessionId", colleague.session_id},
                         {"runId", run_id},
                         {"attemptId", attempt_id},
                         {"historyStart", history_start}};
  json report = identity;
  // contextTokens grows with the history: three entries give 1,200 + 3 * 40 = 1,320. A Compact
  // step overwrites it later.
  report.update({{"schemaVersion", 1},
                 {"runtime",
                  {{"id", "codex"},
                   {"version", "0.42.1"},
                   {"loginSource", "host"},
                   {"model", "gpt-5.1-codex"},
                   {"effort", "medium"},
                   {"effortSource", "auto"}}},
                 {"state", "running"},
                 {"durationMs", nullptr},
                 {"errorKind", nullptr},
                 {"events", json::array()},
                 {"droppedEvents", 0},
                 {"provenance", {{"startedAt", utc_now_iso()}, {"coreInstanceId", engine.workspace.core_instance_id}}},
                 {"contextTokens", 1'200 + 40 * static_cast<int>(colleague.history.size())}});
  json timing = identity;
  // T1 is the zero that all other points count from. play fills T4 to T6 as the steps come, and
  // finish_records fills T8 and T9; T0 and T7 stay null.
  timing.update({{"schemaVersion", 1},
                 {"origin", "host_receive"},
                 {"clientClockErrorMs", nullptr},
                 {"points",
                  {{"T0", nullptr},
                   {"T1", 0},
                   {"T2", kAdmittedMs},
                   {"T3", kDispatchedMs},
                   {"T4", nullptr},
                   {"T5", nullptr},
                   {"T6", nullptr},
                   {"T7", nullptr},
                   {"T8", nullptr},
                   {"T9", nullptr}}}});
  colleague.runtime_stages.push_back(report);
  colleague.message_timings.push_back(timing);
  // Trimmed after the new records are appended, so the run being started is kept and the oldest
  // ones go.
  keep_last(colleague.runtime_stages, 16);
  keep_last(colleague.message_timings, 16);

  // All steps share this one Turn, so the event, preview and tool counters carry on from one step
  // to the next. It is freed when the last timer lets go of it.
  auto turn = std::make_shared<Turn>();
  *turn = {&engine, space.workspace_id, colleague.agent_id, run_id, message, script, json::object(), 0, 0, 0};
  turn->preview_base = identity;
  turn->preview_base.update({{"schemaVersion", 1},
                             {"requestId", request_id},
                             {"nativeTurnId", "turn-" + run_id.substr(0, 8)},
                             {"itemId", "item-1"},
                             {"seq", 1},
                             {"text", ""},
                             {"draft", true},
                             {"evidenceVerified", false}});
  // The steps are scheduled together at the start, each with its own copy, and no handle is kept
  // to cancel them. That is why play has to check that the run is still the current one.
  for (const TurnStep& step : turn_scripts().at(script)) {
    run_after(step.at_ms, [turn, step] { play(*turn, step); });
  }
  return run_id;
}

// Closes the records alone. The caller has to change the colleague's run id or run state itself,
// or the waiting steps would go on playing. An unknown or already closed run is left as it is.
void stop_turn(FakeColleague& colleague, const std::string& run_id) {
  json* report = record_of(colleague.runtime_stages, run_id);
  if (!report || (*report)["state"] != "running") return;
  int at = 0;
  // The end must not lie before an event already written. If the last event is at 240 and the
  // clock says 238, the run ends at 240; if it says 900, it ends at 900.
  for (const auto& event : (*report)["events"]) at = std::max(at, event["offsetMs"].get<int>());
  if (const auto started = run_starts().find(run_id); started != run_starts().end()) {
    at = std::max(at, static_cast<int>(steady_ms() - started->second));
  }
  Turn closing{nullptr, "", "", run_id, "", "", json::object(), 0, 0, 0};
  // Numbering goes on from the last event, so after seq 5 the closing event gets 6. The helper
  // Turn needs just this and the run id, as finish_records does not touch its engine.
  closing.event_seq = (*report)["events"].empty() ? 0 : (*report)["events"].back()["seq"].get<int>();
  finish_records(closing, colleague, at, "cancelled", nullptr, false);
}

}  // namespace tavo::fake_engine
