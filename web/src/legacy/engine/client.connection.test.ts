import { afterEach, describe, expect, it, vi } from "vitest";
import { EngineClient } from "./client";
import { EngineClientError, EngineRequestError } from "./errors";
import { initializeFrameText } from "./testing/handshakeFrame";
import { ScriptedEngine, settle, TOKEN } from "./testing/scriptedEngine";

afterEach(() => {
  vi.useRealTimers();
});

describe("connecting", () => {
  it.each([
    ["127.0.0.1", "ws://127.0.0.1:8790"],
    ["localhost", "ws://localhost:8790"],
    ["::1", "ws://[::1]:8790"],
    ["[::1]", "ws://[::1]:8790"],
  ])("opens a socket to the loopback host %s", async (host, url) => {
    const engine = new ScriptedEngine();
    const connecting = engine.client.connect(host, 8790);
    engine.socket.open();
    await connecting;
    expect(engine.socket.url).toBe(url);
    expect(engine.client.connected).toBe(true);
  });

  it.each([
    ["a host on the network", "192.168.1.20", 8790],
    ["a name that is not loopback", "engine.example", 8790],
    ["a loopback-looking name", "127.0.0.1.example", 8790],
    ["another loopback address", "127.0.0.2", 8790],
    ["port 0", "127.0.0.1", 0],
    ["port 65536", "127.0.0.1", 65536],
  ])("refuses %s before any socket exists", async (_name, host, port) => {
    const engine = new ScriptedEngine();
    await expect(engine.client.connect(host, port)).rejects.toThrow(new EngineClientError(`cannot reach ws://${host}:${port}`));
    expect(engine.sockets).toHaveLength(0);
  });

  it("fails with the address when the socket errors before opening", async () => {
    const engine = new ScriptedEngine();
    const connecting = engine.client.connect("localhost", 4100);
    engine.socket.fail();
    await expect(connecting).rejects.toThrow("cannot reach ws://localhost:4100");
    expect(engine.client.connected).toBe(false);
  });

  it("gives up on a socket that never opens and closes it", async () => {
    vi.useFakeTimers();
    const engine = new ScriptedEngine();
    const connecting = engine.client.connect("127.0.0.1", 8790);
    const outcome = connecting.catch((error: unknown) => error);
    await vi.advanceTimersByTimeAsync(10_000);
    expect(await outcome).toEqual(new EngineClientError("cannot reach ws://127.0.0.1:8790"));
    expect(engine.socket.readyState).toBeGreaterThanOrEqual(2);
  });

  it("fails calls without a socket", async () => {
    const engine = new ScriptedEngine();
    await expect(engine.client.call("session.list")).rejects.toThrow(new EngineClientError("not connected"));
  });
});

describe("the handshake", () => {
  it("sends the token and the five client features as the first frame", async () => {
    const engine = new ScriptedEngine();
    await engine.connectAndInitialize();
    expect(engine.socket.sentText[0]).toBe(initializeFrameText(TOKEN));
  });

  it("answers the engine's reply and fills the three lists", async () => {
    const engine = new ScriptedEngine();
    const result = await engine.connectAndInitialize({
      methods: ["session.list"],
      events: ["event.surface"],
      features: ["task.approvals.v1"],
      eventStream: null,
      extra: { provider: "p", model: "m", cwd: "/home/u", setupState: "needs-credentials" },
    });
    expect(result).toMatchObject({ version: "1.2.0", provider: "p", model: "m", cwd: "/home/u", setupState: "needs-credentials" });
    expect(result.eventRecovery).toBeUndefined();
    const { client } = engine;
    expect([client.supports("session.list"), client.supports("session.create")]).toEqual([true, false]);
    expect([client.supportsEvent("event.surface"), client.supportsFeature("task.approvals.v1")]).toEqual([true, true]);
  });

  it("reads missing or malformed lists as empty", async () => {
    const engine = new ScriptedEngine();
    engine.methods.initialize = () => ({ result: { capabilities: { methods: "session.list", features: [3, "x.v1"] } } });
    await engine.connect();
    await engine.client.initialize(TOKEN);
    expect(engine.client.supports("session.list")).toBe(false);
    expect(engine.client.supportsFeature("x.v1")).toBe(true);
  });

  it("fails with the engine's text and code for a wrong token", async () => {
    const engine = new ScriptedEngine();
    engine.methods.initialize = () => ({ error: { code: -32000, message: "invalid token" } });
    await engine.connect();
    const failure = await engine.client.initialize("wrong").catch((error: unknown) => error);
    expect(failure).toBeInstanceOf(EngineRequestError);
    expect(failure).toMatchObject({ message: "invalid token", code: -32000 });
  });
});

describe("frames", () => {
  async function ready(): Promise<ScriptedEngine> {
    const engine = new ScriptedEngine();
    await engine.connectAndInitialize({ eventStream: null });
    return engine;
  }

  it("numbers requests from 1 and leaves absent members out", async () => {
    const engine = await ready();
    engine.methods["session.list"] = () => ({ result: { sessions: [] } });
    await expect(engine.client.call("session.list", { cwd: undefined })).resolves.toEqual({ sessions: [] });
    expect(engine.socket.sentText[1]).toBe('{"jsonrpc":"2.0","id":2,"method":"session.list","params":{}}');
  });

  it("fails a reply that carries both an error and a result", async () => {
    const engine = await ready();
    engine.methods["session.list"] = () => ({ error: { code: -32002, message: "busy" }, result: { sessions: [] } }) as never;
    await expect(engine.client.call("session.list")).rejects.toMatchObject({ message: "busy", code: -32002 });
  });

  it("drops a frame that is not JSON and a reply with an unknown id", async () => {
    const engine = await ready();
    engine.methods["session.list"] = () => null;
    const answered = vi.fn();
    void engine.client.call("session.list").then(answered);
    await settle();
    engine.socket.receive("{not json");
    engine.socket.receive(JSON.stringify({ jsonrpc: "2.0", id: 99, result: {} }));
    engine.socket.receive(JSON.stringify({ jsonrpc: "2.0", id: 2, result: { sessions: [1] } }));
    await settle();
    expect(answered).toHaveBeenCalledExactlyOnceWith({ sessions: [1] });
    expect(engine.delivered).toEqual([]);
  });

  it("turns a notification into an event, with or without params", async () => {
    const engine = await ready();
    engine.notify("event.session_changed");
    engine.notify("event.text", { sessionId: "s-1", delta: "hi", method: "spoofed" });
    engine.socket.receive(JSON.stringify({ jsonrpc: "2.0", id: 77, method: "event.turn_start", params: { turnId: "t" } }));
    expect(engine.delivered).toEqual([
      { method: "event.session_changed" },
      { sessionId: "s-1", delta: "hi", method: "event.text" },
      { turnId: "t", method: "event.turn_start" },
    ]);
  });
});

describe("closing", () => {
  it("clears the socket, fails waiting requests, resolves close waiters, then tells the owner", async () => {
    const engine = new ScriptedEngine();
    await engine.connectAndInitialize({ eventStream: null });
    engine.methods["session.list"] = () => null;
    const order: string[] = [];
    const waiting = engine.client.call("session.list").catch((error: Error) => order.push(`request: ${error.message}`));
    const closed = engine.client.waitForClose().then(() => order.push("waiter"));
    engine.client.onClose = () => order.push(`onClose connected=${engine.client.connected}`);
    await settle();
    engine.socket.finishClose();
    await Promise.all([waiting, closed]);
    // The owner hears of the close synchronously; the settled promises report after it.
    expect(order).toEqual(["onClose connected=false", "request: connection closed", "waiter"]);
    await expect(engine.client.call("session.list")).rejects.toThrow("not connected");
  });

  it("times out waiting for a close that does not come, and resolves at once without a socket", async () => {
    vi.useFakeTimers();
    const engine = new ScriptedEngine();
    await expect(engine.client.waitForClose()).resolves.toBeUndefined();
    await engine.connectAndInitialize({ eventStream: null });
    const waiting = engine.client.waitForClose(1000).catch((error: unknown) => error);
    await vi.advanceTimersByTimeAsync(1000);
    expect(await waiting).toEqual(new EngineClientError("timed out waiting for the Tavo engine connection to close"));
  });

  it("stops waiting for a request the engine never answers", async () => {
    vi.useFakeTimers();
    const engine = new ScriptedEngine();
    await engine.connectAndInitialize({ eventStream: null });
    engine.methods["session.list"] = () => null;
    const waiting = engine.client.call("session.list").catch((error: unknown) => error);
    await vi.advanceTimersByTimeAsync(600_000);
    expect(await waiting).toEqual(new EngineClientError("the Tavo engine did not answer in time"));
  });
});

describe("listeners", () => {
  it("keeps delivering when a listener throws, logs the error and saves the cursor", async () => {
    const engine = new ScriptedEngine();
    await engine.connectAndInitialize();
    const client = engine.client;
    client.onEvent = (event) => {
      engine.delivered.push(event);
      throw new Error("handler broke");
    };
    const seen: unknown[] = [];
    client.onServerEvent(() => {
      throw new Error("listener broke");
    });
    client.onServerEvent((event) => seen.push(event.deliveryCursor));
    engine.event(1);
    engine.event(2);
    expect(engine.sequences()).toEqual([1, 2]);
    expect(seen).toHaveLength(2);
    expect(engine.savedCursor()).toEqual({ streamId: "stream-a", sequence: 2 });
    expect(engine.logged.map(([message]) => message)).toEqual([
      "Tavo engine: engine event handler failed",
      "Tavo engine: engine event listener failed",
      "Tavo engine: engine event handler failed",
      "Tavo engine: engine event listener failed",
    ]);
  });

  it("hands terminal events to terminal listeners first, and unsubscribes", async () => {
    const engine = new ScriptedEngine();
    await engine.connectAndInitialize({ eventStream: null });
    const order: string[] = [];
    const stopTerminal = engine.client.onTerminalEvent((event) => order.push(`terminal ${event.method}`));
    engine.client.onServerEvent((event) => order.push(`server ${event.method}`));
    engine.client.onEvent = (event) => order.push(`owner ${event.method}`);
    engine.notify("external.event.terminal.frame", { streamId: "t-1" });
    stopTerminal();
    engine.notify("external.event.terminal.closed", { streamId: "t-1" });
    engine.notify("event.text", {});
    expect(order).toEqual([
      "terminal external.event.terminal.frame",
      "owner external.event.terminal.frame",
      "server external.event.terminal.frame",
      "owner external.event.terminal.closed",
      "server external.event.terminal.closed",
      "owner event.text",
      "server event.text",
    ]);
  });
});

describe("a client used before connecting", () => {
  it("knows no capabilities", () => {
    const client = new EngineClient({ storage: null });
    expect([client.supports("session.list"), client.mayServe("session.list"), client.connected]).toEqual([false, true, false]);
  });
});
