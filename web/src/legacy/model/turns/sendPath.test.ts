import { describe, expect, it, vi } from "vitest";
import { EngineClientError, EngineRequestError } from "../../engine/errors";
import { SendPath } from "./sendPath";
import { TalkModel } from "./TalkModel";
import { busyError, fakeTalkClient } from "./testing/fakeTalkClient";
import { NO_WINDOW } from "./talkWindow";

const S = "s-1";

function setup(options: Parameters<typeof fakeTalkClient>[0] = {}) {
  const model = new TalkModel();
  model.window = { ...NO_WINDOW, selectedSessionId: () => S };
  const { fake, client } = fakeTalkClient(options);
  model.client = client;
  const path = new SendPath(model);
  const waits: number[] = [];
  path.wait = async (ms) => {
    waits.push(ms);
  };
  let n = 0;
  path.uuid = () => `cmd-${++n}`;
  return { model, fake, path, waits, items: () => model.transcriptOf(S) };
}

const runningTurn = (model: TalkModel) => model.dispatch({ method: "event.turn_start", sessionId: S, turnId: "t-1" });

describe("sendMessage", () => {
  it("shows the message at once and clears its pending mark when the engine starts the turn", async () => {
    const { path, fake, items } = setup();
    let seen: unknown;
    fake.submit.mockImplementation(async () => {
      seen = items();
      return { submission: "started" };
    });
    expect(await path.sendMessage(S, "hi")).toBe("started");
    expect(seen).toEqual([{ kind: "user", text: "hi", pendingId: expect.stringMatching(/^pending-\d+-1$/) }]);
    expect(items()).toEqual([{ kind: "user", text: "hi" }]);
  });

  it("steers a text-only message when the engine is busy with a known running turn", async () => {
    const { model, path, fake, items } = setup({ features: ["sessions.command-idempotency.v1"] });
    runningTurn(model);
    fake.submit.mockRejectedValue(busyError());
    expect(await path.sendMessage(S, "also")).toBe("steered");
    expect(fake.steer).toHaveBeenCalledWith({ sessionId: S, text: "also", expectedTurnId: "t-1", commandId: "cmd-2" });
    expect(items()).toEqual([{ kind: "user", text: "also" }]);
    expect(model.state.queued.size).toBe(0);
  });

  it("queues a message with attachments when the engine is busy", async () => {
    const { model, path, fake } = setup({ features: ["composer.attachments.v1"] });
    runningTurn(model);
    fake.submit.mockRejectedValue(busyError());
    expect(await path.sendMessage(S, "see", [{ id: "a1", kind: "image", name: "x.png", byteSize: 3 }])).toBe("queued");
    expect(fake.steer).not.toHaveBeenCalled();
    expect(fake.submit.mock.calls[0]?.[0]).toMatchObject({ attachments: [{ kind: "image", clientId: "a1" }] });
    expect(fake.submit.mock.calls[0]?.[0]).not.toHaveProperty("attachments.0.name");
    expect(model.state.queued.get(S)).toHaveLength(1);
    expect(model.state.busy.has(S)).toBe(true);
  });

  it("retries four times at m × 120 ms without a known turn, renewing the command id, then queues", async () => {
    const { model, path, fake, waits } = setup({ features: ["sessions.command-idempotency.v1"] });
    fake.submit.mockResolvedValue({ submission: "not_submitted", reason: "busy" });
    expect(await path.sendMessage(S, "hi")).toBe("queued");
    expect(waits).toEqual([120, 240, 360, 480]);
    expect(fake.submit.mock.calls.map((call) => (call[0] as { commandId: string }).commandId)).toEqual(["cmd-1", "cmd-2", "cmd-3", "cmd-4", "cmd-5"]);
    expect(model.state.queued.get(S)?.[0]).toMatchObject({ recorded: true, commandId: "cmd-5" });
    expect(model.state.busy.has(S)).toBe(false);
  });

  it("queues at once when \"not_submitted\" names the running turn, and keeps the session busy", async () => {
    const { model, path, fake, waits } = setup();
    runningTurn(model);
    fake.submit.mockResolvedValue({ submission: "not_submitted", reason: "busy", activeTurnId: "t-1" });
    expect(await path.sendMessage(S, "hi", [], { requeueFrontOnBusy: true })).toBe("queued");
    expect(waits).toEqual([]);
    expect(model.state.busy.has(S)).toBe(true);
  });

  it("fails an empty input with its text and removes the user item", async () => {
    const { path, fake, items } = setup();
    fake.submit.mockResolvedValue({ submission: "not_submitted", reason: "empty_input" });
    await expect(path.sendMessage(S, " ")).rejects.toThrow("Enter a message or add at least one attachment.");
    expect(items()).toEqual([]);
  });

  it("answers \"steered\" when the engine steered the message itself", async () => {
    const { path, fake } = setup();
    fake.submit.mockResolvedValue({ submission: "steered", activeTurnId: "t-1" });
    expect(await path.sendMessage(S, "hi")).toBe("steered");
  });

  it("retries -32002 without a known turn, then queues once the retries are spent", async () => {
    const { model, path, fake, waits } = setup();
    fake.submit.mockRejectedValue(busyError());
    expect(await path.sendMessage(S, "hi")).toBe("queued");
    expect(waits).toEqual([120, 240, 360, 480]);
    expect(model.state.queued.get(S)).toHaveLength(1);
  });

  it.each([
    ["the connection closed", new EngineClientError("connection closed"), true],
    ["an uncertain receipt", new EngineRequestError("The idempotency receipt could not be saved", -32603), true],
    ["nothing started", new EngineRequestError("Connection closed: no model or tool action was started", -32603), false],
  ])("with durable ids, %s queues at the front with the same command id: %s", async (_name, error, uncertain) => {
    const { model, path, fake } = setup({ features: ["sessions.command-idempotency.durable.v2", "sessions.command-idempotency.v1"] });
    model.patch({ queued: new Map([[S, [{ id: "older", text: "o", wireText: "o", recorded: false }]]]) });
    // A closed client forgets its engine's features, and the lifecycle lets go
    // of it, before the send hears of it.
    fake.submit.mockImplementation(async () => {
      fake.features.clear();
      model.client = null;
      throw error;
    });
    expect(await path.sendMessage(S, "hi", [], { commandId: "keep" })).toBe(uncertain ? "queued" : "failed");
    const queued = model.state.queued.get(S) ?? [];
    if (uncertain) expect(queued[0]).toMatchObject({ text: "hi", commandId: "keep", recorded: true });
    else expect(queued.map((each) => each.id)).toEqual(["older"]);
    expect(model.state.busy.has(S)).toBe(false);
  });

  it("answers \"started\" and keeps the user item when the turn ended before a failed reply", async () => {
    const { model, path, fake, items } = setup();
    fake.submit.mockImplementation(async () => {
      model.dispatch({ method: "event.turn_start", sessionId: S, turnId: "t-9" });
      model.dispatch({ method: "event.turn_end", sessionId: S, turnId: "t-9", reply: "ok" });
      throw new EngineRequestError("late failure", -32603);
    });
    expect(await path.sendMessage(S, "hi")).toBe("started");
    expect(items()[0]).toEqual({ kind: "user", text: "hi" });
  });

  it("refuses without a connection", async () => {
    const { path, fake } = setup();
    fake.connected = false;
    await expect(path.sendMessage(S, "hi")).rejects.toThrow("Tavo engine is not connected");
  });
});

describe("sendIntoSession", () => {
  it("answers \"failed\" when the send failed, never \"queued\"", async () => {
    const { path, fake } = setup();
    fake.submit.mockRejectedValue(new EngineRequestError("boom", -32603));
    expect(await path.sendIntoSession(S, "Yes")).toBe("failed");
  });

  it("queues behind a busy engine without session.steer and sends 50 ms after the turn ends", async () => {
    vi.useFakeTimers();
    try {
      const { model, path, fake, items } = setup({ methods: [] });
      runningTurn(model);
      expect(await path.sendIntoSession(S, "next")).toBe("queued");
      expect(items()).toEqual([{ kind: "user", text: "next", pendingId: expect.any(String) }]);
      model.dispatch({ method: "event.turn_end", sessionId: S, turnId: "t-1" });
      await vi.advanceTimersByTimeAsync(49);
      expect(fake.send).not.toHaveBeenCalled();
      await vi.advanceTimersByTimeAsync(1);
      expect(fake.send).toHaveBeenCalledTimes(1);
      expect(fake.send.mock.calls[0]?.[0]).toMatchObject({ text: "next" });
      expect(items().filter((item) => item.kind === "user")).toHaveLength(1);
    } finally {
      vi.useRealTimers();
    }
  });
});

describe("the queue", () => {
  const followUp = { id: "p-1", text: "later", wireText: "later", recorded: true, commandId: "c-1" };

  it("cancelling a recorded follow-up removes its user item and says so", () => {
    const { model, path, items } = setup();
    model.push(S, { kind: "user", text: "later", pendingId: "p-1" });
    model.patch({ queued: new Map([[S, [followUp]]]) });
    path.cancelQueued(S, 0);
    expect(model.state.queued.get(S)).toEqual([]);
    expect(items()).toEqual([{ kind: "notice", text: "Canceled the queued follow-up before it ran." }]);
  });

  it("retrying sends the same command id without a second user item, never while busy, and reads the outcome back", async () => {
    const { model, path, fake, items } = setup();
    model.markResumed(S, true);
    model.push(S, { kind: "user", text: "later", pendingId: "p-1" });
    model.patch({ queued: new Map([[S, [followUp]]]) });
    model.setBusy(S, true);
    await path.retryQueued(S, 0);
    expect(fake.submit).not.toHaveBeenCalled();
    model.setBusy(S, false);
    fake.resumeSession.mockResolvedValue({ history: [{ role: "user", text: "later" }, { role: "assistant", text: "Done." }] });
    await path.retryQueued(S, 0);
    expect(fake.submit).toHaveBeenCalledWith(expect.objectContaining({ commandId: "c-1", text: "later" }));
    expect(fake.submit).toHaveBeenCalledTimes(1);
    expect(fake.resumeSession).toHaveBeenCalledTimes(1);
    expect(items()).toEqual([{ kind: "user", text: "later" }, { kind: "text", text: "Done." }]);
    expect(model.state.queued.get(S)).toEqual([]);
  });

  it("resumes a conversation not resumed on this connection before the retry, keeping unaccepted messages last", async () => {
    const { model, path, fake, items } = setup();
    model.push(S, { kind: "user", text: "waiting", pendingId: "p-9" });
    model.patch({ queued: new Map([[S, [{ ...followUp, commandId: undefined }]]]) });
    fake.resumeSession.mockResolvedValue({ history: [{ role: "user", text: "earlier" }], task: { state: "paused", turnId: "t-0" } });
    await path.retryQueued(S, 0);
    expect(fake.resumeSession).toHaveBeenCalledTimes(1);
    expect(model.resumed.has(S)).toBe(true);
    expect(model.state.taskStates.get(S)).toMatchObject({ state: "paused", sessionId: S });
    expect(items().slice(0, 2)).toEqual([{ kind: "user", text: "earlier" }, { kind: "user", text: "waiting", pendingId: "p-9" }]);
    expect(fake.submit).toHaveBeenCalledTimes(1);
  });

  it("gives up the retry when the engine reconnected during the resume", async () => {
    const { model, path, fake, items } = setup();
    model.patch({ queued: new Map([[S, [followUp]]]) });
    fake.resumeSession.mockImplementation(async () => {
      model.client = fakeTalkClient().client;
      return { history: [] };
    });
    await path.retryQueued(S, 0);
    expect(fake.submit).not.toHaveBeenCalled();
    expect(items()).toEqual([{ kind: "notice", text: "retry: Tavo engine reconnected; retry the message again" }]);
  });

  it("a retry that throws adds the retry notice", async () => {
    const { model, path, fake, items } = setup();
    model.patch({ queued: new Map([[S, [{ ...followUp, recorded: false }]]]) });
    fake.connected = false;
    await path.retryQueued(S, 0);
    expect(items()).toEqual([{ kind: "notice", text: "retry: Tavo engine is not connected" }]);
  });
});

describe("interruptSession", () => {
  it("remembers the stop request, and forgets it with the failure in the error line", async () => {
    const { model, path, fake } = setup();
    expect(await path.interruptSession(S)).toBe(true);
    expect(model.interruptRequested.has(S)).toBe(true);
    fake.interrupt.mockRejectedValue(new Error("nope"));
    model.interruptRequested.clear();
    expect(await path.interruptSession(S)).toBe(false);
    expect(model.interruptRequested.has(S)).toBe(false);
    expect(model.state.errorText).toBe("nope");
  });
});
