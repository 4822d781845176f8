import { afterEach, describe, expect, it, vi } from "vitest";
import { START_FAILURES, START_POLLS } from "./EngineLifecycle";
import { fakeLifecycle, FakeEngine, record } from "./testing/fakeLifecycle";

const until = (check: () => boolean) => vi.waitFor(() => expect(check()).toBe(true));

afterEach(() => {
  vi.useRealTimers();
});

describe("startBundledEngine when the engine never names itself", () => {
  it.each([
    ["", START_FAILURES.noLog],
    ["line one\nline two", `${START_FAILURES.logTail}\nline one\nline two`],
    ["provider said: Not Authenticated", START_FAILURES.tooOld],
  ])("polls twelve times a second apart, reads the log %j once and says so", async (log, errorText) => {
    vi.useFakeTimers();
    // A record of another engine and a record that does not parse never count.
    const readDiscovery = vi.fn(async () => (readDiscovery.mock.calls.length % 2 ? record(99) : "{not json"));
    const { lifecycle, services } = fakeLifecycle({ readDiscovery, readServeLog: vi.fn(async () => log) });
    const started = lifecycle.start("assistant");
    await vi.advanceTimersByTimeAsync(0);
    expect(lifecycle.state.phase).toBe("connecting");
    for (let poll = 1; poll <= START_POLLS; poll += 1) {
      await vi.advanceTimersByTimeAsync(999);
      expect(readDiscovery).toHaveBeenCalledTimes(poll - 1);
      await vi.advanceTimersByTimeAsync(1);
      expect(readDiscovery).toHaveBeenCalledTimes(poll);
    }
    await started;
    expect(services.readServeLog).toHaveBeenCalledTimes(1);
    expect(lifecycle.state).toMatchObject({ phase: "no-server", errorText, startIntent: "assistant" });
  });

  it("reports a failed start as its message", async () => {
    const { lifecycle } = fakeLifecycle({ startServe: vi.fn(async () => Promise.reject(new Error("serve log has no parent directory"))) });
    await lifecycle.startBundledEngine();
    expect(lifecycle.state).toMatchObject({ phase: "no-server", errorText: "serve log has no parent directory" });
  });
});

describe("connectEngine", () => {
  it("connects to the record's engine, reads the sessions and becomes ready with the engine's version and route", async () => {
    const { lifecycle, engine } = fakeLifecycle({ readDiscovery: vi.fn(async () => record(321)) });
    const ready = vi.fn();
    lifecycle.hooks = { ...lifecycle.hooks, ready };
    await lifecycle.connectEngine();
    expect(lifecycle.state.phase).toBe("ready");
    expect(lifecycle.state.engineInfo).toEqual({ pid: 321, version: "1.2.0", provider: "openai", model: "gpt-5", cwd: "/home/tavo" });
    expect(engine.sent("initialize")[0]!.params.token).toBe("tok");
    expect(engine.sent("events.snapshot")[0]!.params).toEqual({ sessionIds: ["s1"] });
    expect(ready).toHaveBeenCalledWith(null, false);
  });

  it("reads the catalogue without waiting, with automations and artifacts for the personal Space", async () => {
    const engine = new FakeEngine();
    engine.served = [...engine.served, "spaces.list", "plugins.list", "automation.list", "artifact.list"];
    engine.methods["spaces.list"] = () => ({ result: { activeId: "personal", spaces: [{ id: "personal", name: "Personal" }] } });
    engine.methods["plugins.list"] = () => ({ result: { plugins: [{ name: "board" }] } });
    engine.methods["automation.list"] = () => ({ result: { jobs: [{ id: "morning-digest" }] } });
    engine.methods["artifact.list"] = () => ({ result: { artifacts: [] } });
    const { lifecycle } = fakeLifecycle({ readDiscovery: vi.fn(async () => record(321)) }, engine);
    await lifecycle.connectEngine();
    await until(() => lifecycle.state.catalogue.automations !== null && lifecycle.state.catalogue.artifacts !== null);
    expect(lifecycle.state.catalogue).toMatchObject({
      spaces: [{ id: "personal", name: "Personal" }],
      activeSpaceId: "personal",
      plugins: { plugins: [{ name: "board" }] },
      automations: { jobs: [{ id: "morning-digest" }] },
    });
  });

  it("skips the snapshot when the handshake announced no ordered stream", async () => {
    const engine = new FakeEngine();
    engine.eventStream = null;
    const { lifecycle } = fakeLifecycle({ readDiscovery: vi.fn(async () => record(321)) }, engine);
    await lifecycle.connectEngine();
    expect(lifecycle.state).toMatchObject({ phase: "ready", errorText: "" });
    expect(engine.sent("events.snapshot")).toEqual([]);
  });

  it("refuses a record of another engine than the one just started", async () => {
    const { lifecycle, engine } = fakeLifecycle({ readDiscovery: vi.fn(async () => record(77)) });
    await lifecycle.connectEngine(4242);
    expect(lifecycle.state.phase).toBe("no-server");
    expect(engine.sockets).toEqual([]);
  });

  it.each<[string, Record<string, unknown> | null]>([
    ["still active", { active: true }],
    ["armed for managed replies", { active: false, managedArmed: true }],
    ["refused", null],
  ])("fails when the retired group scene is %s", async (_, answer) => {
    const engine = new FakeEngine();
    engine.served = [...engine.served, "settings.wechat-group.stop"];
    engine.methods["settings.wechat-group.stop"] = () =>
      answer === null ? { error: { code: -32000, message: "no" } } : { result: answer };
    const { lifecycle } = fakeLifecycle({ readDiscovery: vi.fn(async () => record(5)) }, engine);
    await lifecycle.connectEngine();
    expect(lifecycle.state).toMatchObject({ phase: "no-server", errorText: START_FAILURES.groupScene });
  });

  it("shows the lost screen when the engine goes away, and keeps the busy tasks of the snapshot until then", async () => {
    const engine = new FakeEngine();
    engine.methods["events.snapshot"] = () => ({
      result: { streamId: "s", throughSequence: 0, taskStates: [{ sessionId: "s1", state: "running" }] },
    });
    const { lifecycle } = fakeLifecycle({ readDiscovery: vi.fn(async () => record(5)) }, engine);
    await lifecycle.connectEngine();
    expect([...lifecycle.state.activity.busy]).toEqual(["s1"]);
    engine.sockets[0]!.finishClose();
    await until(() => lifecycle.state.phase === "lost");
    expect(lifecycle.state.activity.busy.size).toBe(0);
  });

  it("applies a snapshot again when the stream reports a gap replay could not fill", async () => {
    const engine = new FakeEngine();
    const { lifecycle } = fakeLifecycle({ readDiscovery: vi.fn(async () => record(5)) }, engine);
    await lifecycle.connectEngine();
    engine.methods["events.snapshot"] = () => ({
      result: { streamId: "s", throughSequence: 3, taskStates: [{ sessionId: "s1", state: "waiting" }] },
    });
    lifecycle.currentClient!.onSnapshotRequired({ streamId: "s" });
    await until(() => lifecycle.state.activity.busy.has("s1"));
    expect(engine.sent("events.snapshot")).toHaveLength(2);
  });
});

describe("restartEngine", () => {
  async function connectedBusy(taskStates: unknown[], shutdown: { code: number; message: string }) {
    const engine = new FakeEngine();
    engine.version = "1.1.9";
    engine.methods["events.snapshot"] = () => ({ result: { streamId: "s", throughSequence: 0, taskStates } });
    engine.methods["server.shutdown"] = () => ({ error: shutdown });
    const setup = fakeLifecycle({ readDiscovery: vi.fn(async () => record(5)) }, engine);
    setup.lifecycle.t = (key) => `<${key}>`;
    await setup.lifecycle.connectEngine();
    return setup;
  }

  it("shows the running-task dialog when the engine refuses as busy with a running task", async () => {
    const { lifecycle } = await connectedBusy([{ sessionId: "s1", state: "running" }], { code: -32002, message: "busy" });
    expect(lifecycle.showsMismatchBanner()).toBe(true);
    await lifecycle.restartEngine();
    expect(lifecycle.state).toMatchObject({ restartTaskDialog: true, errorText: "", restarting: false, restartInProgress: false });
    expect(lifecycle.showsMismatchBanner()).toBe(false);
    expect(lifecycle.taskRows().map((row) => row.title)).toEqual(["One"]);
  });

  it("says the engine still has work when no task of ours is running", async () => {
    const { lifecycle } = await connectedBusy([], { code: -32002, message: "busy" });
    await lifecycle.restartEngine();
    expect(lifecycle.state).toMatchObject({ restartTaskDialog: false, errorText: "<engineRestartServerBusy>" });
  });

  it("cuts any other failure to 220 characters", async () => {
    const { lifecycle } = await connectedBusy([], { code: -32000, message: "x".repeat(400) });
    await lifecycle.restartEngine();
    expect(lifecycle.state.errorText).toBe("x".repeat(220));
  });

  it("stops one task at a time and forgets the stop once the task is no longer busy", async () => {
    const { lifecycle, engine } = await connectedBusy(
      [
        { sessionId: "s1", state: "running" },
        { sessionId: "s2", state: "waiting" },
      ],
      { code: -32002, message: "busy" },
    );
    await lifecycle.stopTask("s1");
    await lifecycle.stopTask("s2");
    expect(engine.sent("session.interrupt").map((frame) => frame.params.sessionId)).toEqual(["s1"]);
    expect(lifecycle.state.stoppingSessionId).toBe("s1");
    engine.notify("event.task_state", { sessionId: "s1", state: "cancelled" });
    await until(() => lifecycle.state.stoppingSessionId === null);
  });

  it("asks for a reconnect without a client", async () => {
    const { lifecycle, engine } = await connectedBusy([], { code: -32002, message: "busy" });
    engine.sockets[0]!.finishClose();
    await until(() => lifecycle.state.phase === "lost");
    await lifecycle.restartEngine();
    expect(lifecycle.state.errorText).toBe("<engineRestartReconnect>");
  });
});

describe("the mount sequence", () => {
  it.each([
    [true, "startServe"],
    [false, "readDiscovery"],
  ] as const)("with a restart marker %s starts with %s", async (marker, first) => {
    const { lifecycle, services } = fakeLifecycle({ takeRestartMarker: vi.fn(async () => marker) });
    lifecycle.mount();
    await until(() => vi.mocked(services[first]).mock.calls.length > 0);
    expect(services.synchronizeCli).toHaveBeenCalledTimes(1);
    expect(services.startServe).toHaveBeenCalledTimes(marker ? 1 : 0);
    lifecycle.unmount();
  });

  it("connects when taking the marker fails, and keeps the tool message when synchronising fails", async () => {
    const { lifecycle, services } = fakeLifecycle({
      takeRestartMarker: vi.fn(async () => Promise.reject(new Error("update restart marker is invalid"))),
      synchronizeCli: vi.fn(async () => Promise.reject(new Error("y".repeat(300)))),
    });
    lifecycle.mount();
    await until(() => lifecycle.state.phase === "no-server");
    await until(() => vi.mocked(services.inspectCli).mock.calls.length === 1);
    expect(lifecycle.state.cli).toMatchObject({ message: "y".repeat(220), tone: "error" });
    lifecycle.unmount();
  });
});
