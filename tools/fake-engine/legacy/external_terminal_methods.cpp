// The managed runtime's terminal: text snapshots, and streams attached in
// control or observe mode whose output leaves as numbered "ansi-base64"
// frames to the attaching socket only. Typed input is echoed; input numbers
// must come in order; the scenario scripts faults after each attach.
#include "base/main_loop_timer.hpp"
#include "jsonrpc/rpc_errors.hpp"
#include "jsonrpc/rpc_params.hpp"
#include "legacy/external_book.hpp"
#include "legacy/method_families.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;
using StreamRef = std::shared_ptr<TerminalStream>;

constexpr const char* kPrompt = "\x1b[1;32mtavo-live\x1b[0m:\x1b[34m~/api\x1b[0m$ ";
// Counts raw bytes before encoding; a full frame of 16,384 bytes becomes 21,848 base64 characters.
constexpr size_t kFrameBytes = 16 * 1024;

// An unknown session and one from another source get the same answer, since only sessions of the
// "runtime" source have a terminal here.
ExternalSession& runtime_session(LegacyEngine& engine, const json& params) {
  auto* found = external_of(engine).find(string_param(params, "sessionId"));
  if (!found || found->summary.value("sourceId", "") != "runtime")
    fail(kInvalidParams, "no managed terminal for this session");
  return *found;
}

// Returns shared ownership, so timers that capture the stream can still use it after it has left
// the book.
StreamRef stream_of(LegacyEngine& engine, const json& params) {
  auto& streams = external_of(engine).streams;
  const auto found = streams.find(string_param(params, "streamId"));
  if (found == streams.end() || !found->second->open) fail(kInvalidParams, "unknown terminal stream");
  return found->second;
}

void send(const StreamRef& stream, const std::string& method, json params) {
  // Timers may fire after a stream was closed or released, and their output is dropped here
  // without an error.
  if (!stream->open) return;
  // Both ids are added here, so callers pass only what is particular to their event.
  params["sessionId"] = stream->session_id;
  params["streamId"] = stream->id;
  stream->sink({{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}});
}

void frame(const StreamRef& stream, const std::string& bytes, bool full = false, long long skip = 0) {
  // A skip leaves numbers out on purpose: after frame 4, a skip of 1 makes this one 6, and the
  // reader can see that 5 is missing.
  stream->seq += 1 + skip;
  send(stream, "external.event.terminal.frame",
       {{"seq", stream->seq}, {"full", full}, {"encoding", "ansi-base64"}, {"bytes", base64_of(bytes)}});
}

// The caller must hold its own pointer to the stream, not a reference to the map's entry, because
// the entry is erased here.
void close(LegacyEngine& engine, const StreamRef& stream, const std::string& reason) {
  // The closing event has to go out before `open` is cleared, as `send` drops everything for a
  // closed stream.
  send(stream, "external.event.terminal.closed", {{"reason", reason}});
  stream->open = false;
  external_of(engine).streams.erase(stream->id);
}

// A fixed share of printable output with colour changes, so the emulator
// has real work per byte.
std::string output_block(size_t size) {
  static const std::string line = "\x1b[32mok\x1b[0m compiled module \x1b[33m42\x1b[0m in 12 ms  0123456789abcdef\r\n";
  std::string out;
  out.reserve(size);
  while (out.size() < size) out += line;
  // Whole lines are added until the size is reached or passed, then the excess is cut, so a block
  // can end in the middle of a line or colour code.
  out.resize(size);
  return out;
}

// The last frame marks the end, so a reader can tell when all has arrived.
constexpr const char* kStreamEnd = "\r\n\x1b[1;35mSTREAM-END\x1b[0m\r\n";

// Sends one frame per call and schedules the rest. For 40,000 bytes it sends 16,384, 16,384 and
// 7,232, then the end mark in a frame of its own.
void stream_output(const StreamRef& stream, size_t remaining) {
  if (!stream->open) return;
  if (remaining == 0) {
    frame(stream, kStreamEnd);
    return;
  }
  // The block is built once and shared by all streams; a shorter last frame takes its beginning.
  static const std::string block = output_block(kFrameBytes);
  const size_t size = std::min(remaining, kFrameBytes);
  frame(stream, block.substr(0, size));
  // Going through the timer instead of a loop lets requests be served between frames, and a stream
  // closed meanwhile ends the chain at the check above.
  run_after(0, [stream, remaining, size] { stream_output(stream, remaining - size); });
}

// Reads the script at attach time and sets one timer for each fault it names, so delays count from
// the attach and several faults can be combined.
void schedule_faults(LegacyEngine& engine, const StreamRef& stream) {
  const auto& script = external_script(engine);
  const auto terminal = script.value("terminal", json::object());
  auto after = [&](const char* key, std::function<void()> act) {
    // Presence is tested apart from the value, so a delay of 0 still triggers the fault while a
    // missing key schedules nothing.
    if (terminal.contains(key)) run_after(terminal.value(key, 0), std::move(act));
  };
  after("gapAfterMs", [stream] { frame(stream, "lost output\r\n", false, 1); });
  // A full frame clears the screen and draws the prompt anew, so a reader that lost output can
  // start over from it.
  after("fullAfterMs", [stream] { frame(stream, std::string("\x1b[2J") + kPrompt, true); });
  after("invalidAfterMs", [stream] {
    // The number still advances correctly, which leaves the undecodable payload as the only thing
    // wrong with this frame.
    stream->seq += 1;
    send(stream, "external.event.terminal.frame",
         {{"seq", stream->seq}, {"full", false}, {"encoding", "ansi-base64"}, {"bytes", "%%not base64%%"}});
  });
  after("handoffAfterMs", [stream] {
    // handoff_ready compares against this id, so it must be set before the request goes out.
    stream->handoff_id = "handoff-1";
    send(stream, "external.event.terminal.handoff_requested", {{"handoffId", stream->handoff_id}});
  });
  after("handoffCancelAfterMs", [stream] {
    // With the id cleared, a handoff-ready that arrives after the cancellation is refused.
    stream->handoff_id.clear();
    send(stream, "external.event.terminal.handoff_cancelled", json::object());
  });
  const auto reason = terminal.value("closeReason", std::string("runtime_closed"));
  auto* engine_ptr = &engine;
  after("closeAfterMs", [engine_ptr, stream, reason] { close(*engine_ptr, stream, reason); });
  // The output size and its delay sit at the top level of the script, not under "terminal". Zero
  // or less means no extra output.
  const auto bytes = script.value("streamBytes", 0LL);
  if (bytes > 0) {
    run_after(script.value("streamAfterMs", 50),
              [stream, bytes] { stream_output(stream, static_cast<size_t>(bytes)); });
  }
}

json snapshot(const LegacyCall& call) {
  // The scripted failure comes before the session lookup, so it answers even for a session that
  // does not exist.
  if (external_script(call.engine).value("snapshotFails", false)) fail(kEngineError, "terminal snapshot unavailable");
  auto& session = runtime_session(call.engine, call.params);
  return {{"sessionId", session.summary.value("id", "")},
          {"state", session.summary.value("state", "idle")},
          {"updatedAt", session.summary.value("updatedAt", "")},
          {"text", session.terminal_text}};
}

bool control_held(LegacyEngine& engine, const std::string& session_id) {
  // The script can claim a controller that has no stream in the book, which shows a refusal
  // without a second window.
  if (external_script(engine).value("controlHeld", false)) return true;
  for (const auto& [id, stream] : external_of(engine).streams) {
    // Closing and releasing both erase the stream from the book, so an entry found here still
    // holds control.
    if (stream->session_id == session_id && stream->mode == "control") return true;
  }
  return false;
}

// Checks everything before it changes anything, so a refused attach leaves the current controller
// in place. Observers skip the control check and can attach in any number.
json attach(const LegacyCall& call) {
  auto& session = runtime_session(call.engine, call.params);
  const auto mode = string_param(call.params, "mode");
  const bool takeover = call.params.contains("takeover") && bool_param(call.params, "takeover");
  const auto cols = integer_param(call.params, "cols");
  const auto rows = integer_param(call.params, "rows");
  if ((mode != "control" && mode != "observe") || cols < 2 || rows < 2 || cols > 1000 || rows > 1000) refuse_params();
  auto& book = external_of(call.engine);
  const auto session_id = session.summary.value("id", "");
  if (mode == "control") {
    if (control_held(call.engine, session_id) && !takeover) fail(kEngineError, "another window controls this terminal");
    // Walks a copy of the map, because `close` erases from the original and would invalidate the
    // iterator. The copy also keeps each stream alive while it is closed.
    for (auto [id, other] : std::map(book.streams)) {
      if (other->session_id == session_id && other->mode == "control") close(call.engine, other, "control_transferred");
    }
  }
  auto stream = std::make_shared<TerminalStream>();
  stream->id = "term-" + std::to_string(book.next_id++);
  stream->session_id = session_id;
  stream->mode = mode;
  // The sink of the calling peer is kept, so later frames reach the window that attached and no
  // other.
  stream->sink = call.peer.sink();
  book.streams[stream->id] = stream;
  // The first frame is full, so the reader starts from a known screen. It waits until this handler
  // has returned with the stream id the frame refers to.
  run_after(0, [stream] { frame(stream, std::string("\x1b[2J\x1b[H") + kPrompt, true); });
  schedule_faults(call.engine, stream);
  return {{"streamId", stream->id}, {"mode", mode}, {"nextInputSeq", stream->next_input}};
}

// Typed carriage returns end a line and show the prompt again.
std::string echo_of(const std::string& text) {
  std::string out;
  // Typing "ls" and return gives "ls", a line break and a new prompt; all other characters come
  // back as they are.
  for (const char c : text) out += c == '\r' ? std::string("\r\n") + kPrompt : std::string(1, c);
  return out;
}

json raw_input(const LegacyCall& call) {
  auto stream = stream_of(call.engine, call.params);
  const auto text = string_param(call.params, "text");
  if (stream->mode != "control") fail(kEngineError, "this window observes the terminal");
  // The number is optional, but when given it must be exactly the next one: with 3 expected, both
  // a repeated 2 and an early 4 are refused.
  if (call.params.contains("inputSeq") && integer_param(call.params, "inputSeq") != stream->next_input) {
    fail(kInvalidParams, "terminal input out of order");
  }
  // One accepted call counts as one input, however many characters it carries.
  stream->next_input += 1;
  run_after(0, [stream, text] { frame(stream, echo_of(text)); });
  return {{"nextInputSeq", stream->next_input}};
}

json resize(const LegacyCall& call) {
  auto stream = stream_of(call.engine, call.params);
  const auto cols = integer_param(call.params, "cols");
  const auto rows = integer_param(call.params, "rows");
  // The size is checked against the same limits as in attach, but not stored; the prompt and echo
  // do not depend on it.
  if (cols < 2 || rows < 2 || cols > 1000 || rows > 1000) refuse_params();
  return json::object();
}

json scroll(const LegacyCall& call) {
  // Called only for its check that the stream exists and is open; the result is not needed.
  stream_of(call.engine, call.params);
  const auto direction = string_param(call.params, "direction");
  const auto lines = integer_param(call.params, "lines");
  if ((direction != "up" && direction != "down") || lines < 1 || lines > 1000) refuse_params();
  return json::object();
}

json handoff_ready(const LegacyCall& call) {
  auto stream = stream_of(call.engine, call.params);
  if (stream->handoff_id.empty() || string_param(call.params, "handoffId") != stream->handoff_id) {
    fail(kInvalidParams, "no such handoff is waiting");
  }
  // The window must name the last input that was accepted: if the next number is 4, only 3 passes.
  // This shows that nothing it sent is still on the way.
  if (integer_param(call.params, "throughInputSeq") != stream->next_input - 1) {
    fail(kInvalidParams, "the handoff does not cover every input sent");
  }
  auto* engine = &call.engine;
  // Closing waits until this handler has returned, so the answer is not overtaken by the closing
  // event.
  run_after(0, [engine, stream] { close(*engine, stream, "control_transferred"); });
  return json::object();
}

json release(const LegacyCall& call) {
  auto& streams = external_of(call.engine).streams;
  const auto found = streams.find(string_param(call.params, "streamId"));
  // Releasing an unknown or already closed stream succeeds, so a window can clean up without
  // knowing whether the stream was closed before.
  if (found != streams.end()) {
    // The window asked for this itself and gets no closing event. The flag is cleared because
    // waiting timers still hold the stream and would otherwise go on sending.
    found->second->open = false;
    streams.erase(found);
  }
  return json::object();
}

}  // namespace

void add_external_terminal_methods(LegacyMethodTable& table) {
  const std::string prefix = "external.sessions.terminal.";
  table[prefix + "snapshot"] = snapshot;
  table[prefix + "attach"] = attach;
  table[prefix + "raw-input"] = raw_input;
  table[prefix + "resize"] = resize;
  table[prefix + "scroll"] = scroll;
  table[prefix + "handoff-ready"] = handoff_ready;
  table[prefix + "release"] = release;
}

}  // namespace tavo::fake_engine
