import { afterEach, describe, expect, it, vi } from "vitest";
import { parseMarkdown, type ParsedPiece } from "./markdownParser";
import type { ParseReply, ParseRequest } from "./parseMessages";

// A stand-in for the parsing worker: it answers only when a test says so.
class FakeWorker extends EventTarget {
  static started: FakeWorker[] = [];
  readonly requests: ParseRequest[] = [];
  terminated = false;
  constructor() {
    super();
    FakeWorker.started.push(this);
  }
  postMessage(request: ParseRequest) {
    this.requests.push(request);
  }
  terminate() {
    this.terminated = true;
  }
  reply(data: ParseReply) {
    this.dispatchEvent(new MessageEvent("message", { data }));
  }
  fail() {
    this.dispatchEvent(new Event("error"));
  }
}

// The module keeps one worker for the page, so each test loads it afresh.
async function freshParser(worker: boolean) {
  vi.resetModules();
  FakeWorker.started = [];
  vi.stubGlobal("Worker", worker ? FakeWorker : undefined);
  return (await import("./backgroundParser")).parseInBackground;
}

function collector() {
  const pieces: ParsedPiece[] = [];
  let ended: boolean | null = null;
  return {
    sink: { piece: (piece: ParsedPiece) => pieces.push(piece), end: (failed: boolean) => (ended = failed) },
    html: () => pieces.map((piece) => piece.html).join(""),
    ended: () => ended,
  };
}

const TEXT = Array.from({ length: 1000 }, (_, index) => `Paragraph ${index} with *emphasis*.`).join("\n\n");

afterEach(() => {
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

describe("parsing long messages in the background", () => {
  it("passes the worker's pieces on in order, then the end, to the text that asked", async () => {
    const parseInBackground = await freshParser(true);
    const first = collector();
    const second = collector();
    parseInBackground("first", first.sink);
    parseInBackground("second", second.sink);
    const [worker] = FakeWorker.started;
    expect(FakeWorker.started).toHaveLength(1);
    expect(worker!.requests.map((request) => request.text)).toEqual(["first", "second"]);
    const [a, b] = worker!.requests.map((request) => request.id);
    worker!.reply({ id: b!, piece: { html: "<p>second</p>", rawHtml: false } });
    worker!.reply({ id: a!, end: "failed" });
    worker!.reply({ id: b!, end: "done" });
    expect([first.html(), first.ended()]).toEqual(["", true]);
    expect([second.html(), second.ended()]).toEqual(["<p>second</p>", false]);
  });

  it("carries on on the page when the worker fails, after the pieces already sent", async () => {
    vi.useFakeTimers();
    const parseInBackground = await freshParser(true);
    const expected = parseMarkdown(TEXT);
    expect(expected.length).toBeGreaterThan(2);
    const result = collector();
    parseInBackground(TEXT, result.sink);
    const [worker] = FakeWorker.started;
    worker!.reply({ id: worker!.requests[0]!.id, piece: expected[0]! });
    worker!.fail();
    expect(worker!.terminated).toBe(true);
    await vi.runAllTimersAsync();
    expect(result.html()).toBe(expected.map((piece) => piece.html).join(""));
    expect(result.ended()).toBe(false);
  });

  it("parses on the page where no worker can start, and stops when cancelled", async () => {
    vi.useFakeTimers();
    const parseInBackground = await freshParser(false);
    const whole = collector();
    parseInBackground(TEXT, whole.sink);
    await vi.runAllTimersAsync();
    expect(whole.html()).toBe(parseMarkdown(TEXT).map((piece) => piece.html).join(""));

    const cancelled = collector();
    parseInBackground(TEXT, cancelled.sink)();
    await vi.runAllTimersAsync();
    expect([cancelled.html(), cancelled.ended()]).toEqual(["", null]);
  });
});
