import { afterEach, describe, expect, it, vi } from "vitest";
import { CAPABILITY } from "./capabilities";
import { MessageKeyError, WAIT_EXPIRED_CODE, WorkspaceRpcWaitExpiredError } from "./errors";
import type { AssistantPreviewRecord } from "./previewRecord";
import { WorkspaceRequestError } from "./requestError";
import { UNPROTECTED_PLATFORM } from "./runtimePlatform";
import { connected, flush, track } from "../testing/coreHarness";

afterEach(() => {
  vi.useRealTimers();
});

const UUID = "0f8e2c1a-3b4d-4e5f-8a9b-0c1d2e3f4a5b";
const WORKSPACE_ID = `ws_${UUID}`;

function preview(change: Record<string, unknown> = {}): Record<string, unknown> {
  return {
    schemaVersion: 1,
    workspaceId: WORKSPACE_ID,
    resourceGeneration: UUID,
    agentId: `ag_${UUID}`,
    sessionId: UUID,
    runId: UUID,
    attemptId: UUID,
    historyStart: 3,
    requestId: UUID,
    nativeTurnId: "turn-1",
    itemId: "item:1",
    seq: 1,
    text: "Working on it",
    draft: true,
    evidenceVerified: false,
    ...change,
  };
}

describe("requests", () => {
  it("numbers requests from 1 per socket and matches answers in any order", async () => {
    const { client, socket } = await connected({ capabilities: [CAPABILITY.workspace] });
    const first = client.request("workspace.list");
    const second = client.request("workspace.activity");
    const [a, b] = socket.requests().slice(1);
    expect([a?.id, b?.id]).toEqual([2, 3]);
    expect(a).toEqual({ jsonrpc: "2.0", id: 2, method: "workspace.list", params: {} });

    socket.reply(3, { running: true });
    socket.reply(2, { revision: 1 });
    await expect(first).resolves.toEqual({ revision: 1 });
    await expect(second).resolves.toEqual({ running: true });
  });

  it("gives up after 15 s with the wait-expired error and ignores the late answer", async () => {
    vi.useFakeTimers();
    const { client, socket } = await connected({ capabilities: [CAPABILITY.workspace] });
    const outcome = track(client.request("workspace.session.send", { message: "hi" }));
    await vi.advanceTimersByTimeAsync(14_999);
    expect(outcome.settled).toBe(false);

    await vi.advanceTimersByTimeAsync(1);
    expect(outcome.error).toBeInstanceOf(WorkspaceRpcWaitExpiredError);
    expect(outcome.error).toMatchObject({
      code: WAIT_EXPIRED_CODE,
      method: "workspace.session.send",
      message: "Workspace transport receipt is pending; verify the original outcome read-only",
    });

    socket.reply(2, { runId: UUID });
    socket.replyError(2, { code: -32000, message: "late" });
    await flush();
    expect(outcome.value).toBeUndefined();
    expect(vi.getTimerCount()).toBe(0);
    // The client is still usable after an expired wait.
    const next = client.request("workspace.list");
    socket.reply(3, { ok: true });
    await expect(next).resolves.toEqual({ ok: true });
  });

  it("clears the timer of an answered request", async () => {
    vi.useFakeTimers();
    const { client, socket } = await connected({ capabilities: [CAPABILITY.workspace] });
    const pending = client.request("workspace.list");
    socket.reply(2, {});
    await pending;
    expect(vi.getTimerCount()).toBe(0);
  });

  it("rejects at once with notConnected while the socket is closing", async () => {
    const { client, socket } = await connected({ capabilities: [CAPABILITY.workspace] });
    socket.closesPromptly = false;
    client.close();
    await expect(client.request("workspace.list")).rejects.toEqual(new MessageKeyError("ws.rpc.notConnected"));
    expect(socket.requests()).toHaveLength(1);
  });

  it("rejects with transportLost and keeps no entry when sending throws", async () => {
    vi.useFakeTimers();
    const { client, socket } = await connected({ capabilities: [CAPABILITY.workspace] });
    socket.failNextSend = true;
    await expect(client.request("workspace.list")).rejects.toEqual(new MessageKeyError("ws.rpc.transportLost"));
    expect(vi.getTimerCount()).toBe(0);
  });

  it("resolves with an absent result as it is; callers validate", async () => {
    const { client, socket } = await connected({ capabilities: [CAPABILITY.workspace] });
    const pending = client.request("workspace.update.release", { id: "lease" });
    socket.receiveJson({ jsonrpc: "2.0", id: 2, result: null });
    await expect(pending).resolves.toBeNull();
  });
});

describe("language on requests", () => {
  it("sends clientLocale only on initialize without the i18n capability", async () => {
    const { client, socket } = await connected({ capabilities: [CAPABILITY.workspace] });
    void client.request("workspace.list", { clientLocale: "caller's" });
    expect(socket.lastRequest("workspace.list").params).toEqual({ clientLocale: "caller's" });
  });

  it("adds the current language to every request with the i18n capability, read afresh each time", async () => {
    const { client, socket, localization } = await connected({ capabilities: [CAPABILITY.workspace, CAPABILITY.i18n] });
    void client.request("workspace.list", { clientLocale: { tag: "stale", fallback: [] } });
    expect(socket.lastRequest("workspace.list").params).toEqual({ clientLocale: { tag: "en", fallback: [] } });

    localization.language = "zh-Hant";
    void client.request("workspace.activity");
    expect(socket.lastRequest("workspace.activity").params).toEqual({ clientLocale: { tag: "zh-Hant", fallback: ["en"] } });
  });

  it("does not change the caller's parameters", async () => {
    const { client } = await connected({ capabilities: [CAPABILITY.workspace, CAPABILITY.i18n] });
    const params = { workspaceId: WORKSPACE_ID };
    void client.request("workspace.snapshot", params);
    expect(params).toEqual({ workspaceId: WORKSPACE_ID });
  });
});

describe("timing on requests", () => {
  const timed = ["workspace.session.send", "workspace.session.resume", "workspace.session.answer"];

  it.each(timed)("adds the clock estimate to %s", async (method) => {
    const { client, socket, page } = await connected({
      capabilities: [CAPABILITY.workspace, CAPABILITY.messageTiming],
      clockRoundTripMs: 40,
      hostAtMs: 10_000,
    });
    page.now = 5000;
    void client.request(method, { message: "hi", timing: { hostAtMs: 1, errorMs: 1 } });
    // Offset: 10,000 − 1,020.
    expect(socket.lastRequest(method).params).toEqual({ message: "hi", timing: { hostAtMs: 13_980, errorMs: 20 } });
  });

  it.each(timed)("sends %s without timing when there is no clock", async (method) => {
    const { client, socket } = await connected({
      capabilities: [CAPABILITY.workspace, CAPABILITY.messageTiming],
      clockRoundTripMs: 2100,
    });
    void client.request(method, { message: "hi" });
    expect(socket.lastRequest(method).params).toEqual({ message: "hi" });
  });

  it("leaves other methods alone, and paint keeps the timing its caller passes", async () => {
    const { client, socket } = await connected({ capabilities: [CAPABILITY.workspace, CAPABILITY.messageTiming] });
    void client.request("workspace.snapshot", {});
    void client.request("workspace.session.paint", { timing: { hostAtMs: 7, errorMs: 3 } });
    expect(socket.lastRequest("workspace.snapshot").params).toEqual({});
    expect(socket.lastRequest("workspace.session.paint").params).toEqual({ timing: { hostAtMs: 7, errorMs: 3 } });
  });
});

describe("error answers", () => {
  it("rejects with a request error built from the error object", async () => {
    const { client, socket } = await connected({ capabilities: [CAPABILITY.workspace] });
    const pending = client.request("workspace.agents.setArchived");
    socket.replyError(2, {
      code: -32010,
      message: "generation moved",
      data: { code: "workspace_generation_changed", params: {}, technicalDetail: "gen\u00001 != gen2", archiveReason: "archive_drain_timeout" },
    });
    const error = await pending.catch((reason: unknown) => reason);
    expect(error).toBeInstanceOf(WorkspaceRequestError);
    expect(error).toMatchObject({
      code: -32010,
      messageKey: "core.error.workspace_generation_changed",
      publicCode: "workspace_generation_changed",
      params: {},
      technicalDetail: "gen 1 != gen2",
      archiveReason: "archive_drain_timeout",
      message: "en|core.error.workspace_generation_changed|{}",
    });
    expect(String(error)).toBe("core.error.workspace_generation_changed");
  });

  it.each([
    ["a message", { code: -32000, message: "Core said no" }, "Core said no"],
    ["an empty message", { code: -32000, message: "" }, "Workspace request failed"],
    ["no message", { code: -32000 }, "Workspace request failed"],
  ])("falls back to the Core's text as detail when data has none: %s", async (_name, error, detail) => {
    const { client, socket } = await connected({ capabilities: [CAPABILITY.workspace] });
    const pending = client.request("workspace.list");
    socket.replyError(2, error);
    await expect(pending).rejects.toMatchObject({ messageKey: "core.error.request_failed", technicalDetail: detail });
  });

  it.each([
    ["an error that is not an object", "boom"],
    ["an error code that is not an integer", { code: "E1", message: "x" }],
    ["a fractional error code", { code: 1.5, message: "x" }],
  ])("treats %s as a lost transport: the outcome stays open", async (_name, error) => {
    const { client, socket } = await connected({ capabilities: [CAPABILITY.workspace] });
    const pending = client.request("workspace.session.send");
    socket.replyError(2, error);
    await expect(pending).rejects.toEqual(new MessageKeyError("ws.rpc.transportLost"));
  });
});

describe("incoming frames", () => {
  it("ignores garbage, unknown ids and stray messages, and still answers the real one", async () => {
    const { client, socket } = await connected({ capabilities: [CAPABILITY.workspace] });
    const outcome = track(client.request("workspace.list"));
    const garbage: unknown[] = [
      "not json",
      "{",
      "",
      "[]",
      JSON.stringify([{ jsonrpc: "2.0", id: 2, result: "batched" }]),
      "null",
      "42",
      JSON.stringify({ jsonrpc: "2.0", id: 99, result: "unknown id" }),
      JSON.stringify({ jsonrpc: "2.0", id: "2", result: "id as text" }),
      JSON.stringify({ jsonrpc: "2.0", id: 2, method: "workspace.ask", params: {} }),
      JSON.stringify({ jsonrpc: "2.0", method: "workspace.unknown", params: {} }),
      new ArrayBuffer(4),
      undefined,
    ];
    for (const frame of garbage) socket.receive(frame);
    await flush();
    expect(outcome.settled).toBe(false);

    socket.reply(2, "real");
    await flush();
    expect(outcome.value).toBe("real");
  });

  it("routes change notices, passing agentId only when it is a string", async () => {
    const { client, socket } = await connected({ capabilities: [CAPABILITY.workspace] });
    const changed = vi.fn();
    client.setChangedListener(changed);
    socket.notify("workspace.changed", { workspaceId: WORKSPACE_ID, agentId: `ag_${UUID}` });
    socket.notify("workspace.changed", { workspaceId: WORKSPACE_ID, agentId: 5 });
    socket.notify("workspace.changed", { workspaceId: 5 });
    socket.notify("workspace.changed", null);
    expect(changed.mock.calls).toEqual([[WORKSPACE_ID, `ag_${UUID}`], [WORKSPACE_ID]]);
  });

  it("passes a valid preview on as a copy when the Core announced previews", async () => {
    const { client, socket } = await connected({ capabilities: [CAPABILITY.workspace, CAPABILITY.assistantPreview] });
    const seen: (AssistantPreviewRecord | null)[] = [];
    client.setAssistantPreviewListener((record) => seen.push(record));
    socket.notify("workspace.assistant.preview", preview());
    socket.notify("workspace.assistant.preview", preview({ seq: 0 }));
    socket.notify("workspace.assistant.preview", preview({ draft: false }));
    socket.notify("workspace.assistant.preview", preview({ text: "tab\tok but vertical tab\u000b not" }));
    expect(seen).toEqual([preview()]);
    expect(Object.isFrozen(seen[0])).toBe(true);
  });

  it("ignores previews when the Core did not announce them", async () => {
    const { client, socket } = await connected({ capabilities: [CAPABILITY.workspace] });
    const listener = vi.fn();
    client.setAssistantPreviewListener(listener);
    socket.notify("workspace.assistant.preview", preview());
    expect(listener).not.toHaveBeenCalled();
  });
});

describe("close", () => {
  it("rejects every request in flight, clears the session state and reports once", async () => {
    vi.useFakeTimers();
    const { client, onDisconnect } = await connected({
      capabilities: [CAPABILITY.workspace, CAPABILITY.messageTiming, CAPABILITY.assistantPreview],
      result: { runtimePlatform: { writeProtection: "none", permissionTiers: ["controlled"] } },
    });
    expect(client.runtimePlatform()).toEqual(UNPROTECTED_PLATFORM);
    expect(client.timingNow()).not.toBeNull();
    const order: string[] = [];
    client.setAssistantPreviewListener((record) => order.push(`preview:${String(record)}`));
    onDisconnect.mockImplementation(() => order.push("disconnect"));
    const first = client.request("workspace.session.send").catch((error: MessageKeyError) => {
      order.push(`first:${error.messageKey}`);
    });
    const second = client.request("workspace.snapshot").catch((error: MessageKeyError) => {
      order.push(`second:${error.messageKey}`);
    });

    client.close();
    await Promise.all([first, second]);

    expect(order).toEqual(["preview:null", "disconnect", "first:ws.rpc.disconnected", "second:ws.rpc.disconnected"]);
    expect(onDisconnect).toHaveBeenCalledOnce();
    expect(vi.getTimerCount()).toBe(0);
    expect(client.supportsCapability(CAPABILITY.workspace)).toBe(false);
    expect(client.timingNow()).toBeNull();
    expect(client.runtimePlatform()).toEqual(UNPROTECTED_PLATFORM);
  });

  it("ignores answers and notices that arrive after the close", async () => {
    const { client, socket, onDisconnect } = await connected({ capabilities: [CAPABILITY.workspace] });
    const changed = vi.fn();
    client.setChangedListener(changed);
    const pending = client.request("workspace.list").catch((error: unknown) => error);
    socket.finishClose();
    socket.finishClose();
    socket.reply(2, "too late");
    socket.notify("workspace.changed", { workspaceId: WORKSPACE_ID });
    expect(await pending).toEqual(new MessageKeyError("ws.rpc.disconnected"));
    expect(changed).not.toHaveBeenCalled();
    expect(onDisconnect).toHaveBeenCalledOnce();
    await expect(client.initialize("0".repeat(64))).rejects.toEqual(new MessageKeyError("ws.rpc.localClosed"));
  });

  it("finishes its clean-up even when a listener throws", async () => {
    const { client, socket, onDisconnect } = await connected({ capabilities: [CAPABILITY.workspace] });
    client.setAssistantPreviewListener(() => {
      throw new Error("listener broke");
    });
    const pending = client.request("workspace.list").catch((error: unknown) => error);
    const rethrown: unknown[] = [];
    const microtask = vi.spyOn(globalThis, "queueMicrotask").mockImplementation((task) => {
      try {
        task();
      } catch (error) {
        rethrown.push(error);
      }
    });
    try {
      socket.finishClose();
    } finally {
      microtask.mockRestore();
    }
    expect(await pending).toEqual(new MessageKeyError("ws.rpc.disconnected"));
    expect(onDisconnect).toHaveBeenCalledOnce();
    expect(rethrown).toEqual([new Error("listener broke")]);
  });
});
