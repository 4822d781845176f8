import { describe, expect, it } from "vitest";
import { ScriptedEngine, settle } from "./testing/scriptedEngine";

const ATTACH = { mode: "interactive", takeover: false, cols: 80, rows: 24 };

// An engine whose raw inputs wait until the test releases them, one by one.
async function terminalEngine(nextInputSeq: unknown = 5) {
  const engine = new ScriptedEngine();
  await engine.connectAndInitialize({ eventStream: null });
  engine.methods["external.sessions.terminal.attach"] = (params) => ({
    result: { streamId: `stream-of-${String(params.sessionId)}`, nextInputSeq },
  });
  const held: Array<{ params: Record<string, unknown>; answer: (fail?: boolean) => void }> = [];
  engine.methods["external.sessions.terminal.raw-input"] = (params) =>
    new Promise((resolve) => {
      held.push({
        params,
        answer: (fail = false) =>
          resolve(
            fail
              ? { error: { code: -32000, message: "input refused" } }
              : { result: { nextInputSeq: typeof params.inputSeq === "number" ? params.inputSeq + 1 : 1 } },
          ),
      });
    });
  engine.methods["external.sessions.terminal.handoff-ready"] = () => ({ result: {} });
  engine.methods["external.sessions.terminal.release"] = () => ({ result: {} });
  return { engine, client: engine.client, held };
}

const sentInputs = (engine: ScriptedEngine) =>
  engine.frames("external.sessions.terminal.raw-input").map((frame) => [frame.params.streamId, frame.params.inputSeq ?? null]);

describe("terminal input chains", () => {
  it("sends the inputs of one stream one after the other with growing sequence numbers", async () => {
    const { engine, client, held } = await terminalEngine();
    await client.attachTerminal("a", ATTACH);
    await client.attachTerminal("b", ATTACH);
    const first = client.terminalRawInput("stream-of-a", "l");
    const second = client.terminalRawInput("stream-of-a", "s");
    const other = client.terminalRawInput("stream-of-b", "x");
    await settle();
    expect(sentInputs(engine)).toEqual([
      ["stream-of-a", 5],
      ["stream-of-b", 5],
    ]);
    held[0]!.answer();
    await expect(first).resolves.toEqual({ nextInputSeq: 6 });
    await settle();
    expect(sentInputs(engine)).toEqual([
      ["stream-of-a", 5],
      ["stream-of-b", 5],
      ["stream-of-a", 6],
    ]);
    held[1]!.answer();
    held[2]!.answer();
    await Promise.all([second, other]);
  });

  it("goes on after a failed input, which fails only its own caller", async () => {
    const { engine, client, held } = await terminalEngine();
    await client.attachTerminal("a", ATTACH);
    const first = client.terminalRawInput("stream-of-a", "l");
    const second = client.terminalRawInput("stream-of-a", "s");
    await settle();
    held[0]!.answer(true);
    await expect(first).rejects.toThrow("input refused");
    await settle();
    held[1]!.answer();
    await expect(second).resolves.toEqual({ nextInputSeq: 6 });
    expect(sentInputs(engine)).toEqual([
      ["stream-of-a", 5],
      ["stream-of-a", 5],
    ]);
  });

  it("sends an input without a number when none is known", async () => {
    const { engine, client, held } = await terminalEngine(0);
    await client.attachTerminal("a", ATTACH);
    const input = client.terminalRawInput("stream-of-a", "l");
    await settle();
    held[0]!.answer();
    await input;
    expect(sentInputs(engine)).toEqual([["stream-of-a", null]]);
  });

  it("hands control over through the last input once every input went out", async () => {
    const { engine, client, held } = await terminalEngine();
    await client.attachTerminal("a", ATTACH);
    void client.terminalRawInput("stream-of-a", "l");
    void client.terminalRawInput("stream-of-a", "s");
    const handoff = client.readyTerminalHandoff("stream-of-a", "h-1");
    await settle();
    held[0]!.answer();
    await settle();
    expect(engine.frames("external.sessions.terminal.handoff-ready")).toEqual([]);
    held[1]!.answer();
    await handoff;
    expect(engine.frames("external.sessions.terminal.handoff-ready")[0]?.params).toEqual({
      streamId: "stream-of-a",
      handoffId: "h-1",
      throughInputSeq: 6,
    });
  });

  it.each([
    ["never attached", async () => {}],
    ["released", async (client: ScriptedEngine["client"]) => void (await client.releaseTerminal("stream-of-a"))],
    ["closed by the engine", async (_client: ScriptedEngine["client"], engine: ScriptedEngine) =>
      engine.notify("external.event.terminal.closed", { streamId: "stream-of-a" })],
  ])("refuses a handoff for a stream %s", async (name, change) => {
    const { engine, client } = await terminalEngine();
    if (name !== "never attached") await client.attachTerminal("a", ATTACH);
    await change(client, engine);
    await expect(client.readyTerminalHandoff("stream-of-a", "h-1")).rejects.toThrow(
      "terminal input sequence is unavailable; reconnect before transferring control",
    );
    expect(engine.frames("external.sessions.terminal.handoff-ready")).toEqual([]);
  });

  it("keeps no number from an input answered after its stream was released", async () => {
    const { client, held } = await terminalEngine();
    await client.attachTerminal("a", ATTACH);
    const input = client.terminalRawInput("stream-of-a", "l");
    await settle();
    await client.releaseTerminal("stream-of-a", true);
    held[0]!.answer();
    await input;
    await expect(client.readyTerminalHandoff("stream-of-a", "h-1")).rejects.toThrow("terminal input sequence is unavailable");
  });

  it.each([
    [false, ["raw-input", "release"]],
    [true, ["release", "raw-input"]],
  ])("releases with discard %s", async (discard, order) => {
    const { engine, client, held } = await terminalEngine();
    await client.attachTerminal("a", ATTACH);
    const input = client.terminalRawInput("stream-of-a", "l").catch(() => {});
    const release = client.releaseTerminal("stream-of-a", discard);
    await settle();
    held[0]!.answer();
    await Promise.all([input, release]);
    const sent = engine.frames().map((frame) => frame.method.replace("external.sessions.terminal.", ""));
    expect(sent.filter((method) => method === "raw-input" || method === "release")).toEqual(order);
    expect(engine.frames("external.sessions.terminal.release")[0]?.params).toEqual({ streamId: "stream-of-a" });
  });
});
