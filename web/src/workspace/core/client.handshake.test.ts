import { afterEach, describe, expect, it, vi } from "vitest";
import { CAPABILITY } from "./capabilities";
import { CLOCK_METHOD, WorkspaceCoreClient } from "./client";
import { MessageKeyError, WorkspaceRpcWaitExpiredError } from "./errors";
import { PROTECTED_PLATFORM, UNPROTECTED_PLATFORM } from "./runtimePlatform";
import {
  answerHandshake,
  connected,
  coreHarness,
  flush,
  PRODUCTION_CONNECTION,
  TOKEN,
  track,
} from "../testing/coreHarness";
import { fakeLocalization } from "../testing/fakeLocalization";
import { scriptedSockets } from "../../testing/scriptedSocket";

afterEach(() => {
  vi.useRealTimers();
});

async function keyOf(promise: Promise<unknown>): Promise<string> {
  const error = await promise.then(
    () => null,
    (reason: unknown) => reason,
  );
  expect(error).toBeInstanceOf(MessageKeyError);
  return (error as MessageKeyError).messageKey;
}

describe("connection record", () => {
  const refused: [string, Record<string, unknown>][] = [
    ["port 0", { port: 0 }],
    ["port 65536", { port: 65536 }],
    ["port 443.5", { port: 443.5 }],
    ["port as text", { port: "41234" }],
    ["token with an upper-case letter", { token: `A${PRODUCTION_CONNECTION.token.slice(1)}` }],
    ["token of 63 characters", { token: PRODUCTION_CONNECTION.token.slice(1) }],
    ["unknown mode", { executionMode: "staging" }],
    ["production mode that is synthetic", { syntheticOnly: true, executionMode: "workspace" }],
    ["synthetic mode with a real-key Core", { syntheticOnly: true, executionMode: "ouq-wkrw-nwp" }],
    ["synthetic mode without syntheticOnly", { syntheticOnly: false, executionMode: "synthetic" }],
    ["syntheticOnly missing", { syntheticOnly: undefined }],
  ];

  it.each(refused)("refuses %s before any socket exists", (_name, change) => {
    const { sockets, factory } = scriptedSockets();
    const connection = { ...PRODUCTION_CONNECTION, ...change };
    expect(() => new WorkspaceCoreClient(connection, () => {}, { localization: fakeLocalization(), socketFactory: factory }))
      .toThrow(new MessageKeyError("ws.rpc.contractMismatch"));
    expect(sockets).toHaveLength(0);
  });

  it.each([
    ["production", {}, { production: true, realKey: false }],
    ["real-key acceptance", { executionMode: "ouq-wkrw-nwp" }, { production: false, realKey: true }],
    ["synthetic", { syntheticOnly: true, executionMode: "synthetic" }, { production: false, realKey: false }],
    ["synthetic without a mode", { syntheticOnly: true, executionMode: undefined }, { production: false, realKey: false }],
  ])("opens the loopback endpoint at once for %s", (_name, change, flags) => {
    const { client, sockets } = coreHarness({ ...PRODUCTION_CONNECTION, ...change });
    expect(sockets.map((socket) => socket.url)).toEqual(["ws://127.0.0.1:41234"]);
    expect({ production: client.production, realKey: client.realKey }).toEqual(flags);
  });

  it("turns a socket that cannot even be created into a connect failure", () => {
    const factory = () => {
      throw new SyntaxError("bad url");
    };
    expect(() => new WorkspaceCoreClient(PRODUCTION_CONNECTION, () => {}, { localization: fakeLocalization(), socketFactory: factory }))
      .toThrow(new MessageKeyError("ws.rpc.connectFailed"));
  });
});

describe("handshake", () => {
  it("sends the initialize frame exactly, with id 1 and the language's fallbacks", async () => {
    const harness = coreHarness();
    harness.localization.language = "zh-Hans";
    answerHandshake(harness, { capabilities: [CAPABILITY.workspace] });
    harness.socket.open();
    await harness.client.initialize(TOKEN);

    expect(harness.socket.sentText).toEqual([
      JSON.stringify({
        jsonrpc: "2.0",
        id: 1,
        method: "initialize",
        params: {
          token: TOKEN,
          clientCapabilities: [
            "workspace.extensions.manager.v1",
            "workspace.extensions.owner-review.v1",
            "workspace.assistant-preview.v1",
          ],
          clientLocale: { tag: "zh-Hans", fallback: ["en"] },
        },
      }),
    ]);
    expect(harness.client.supportsCapability(CAPABILITY.workspace)).toBe(true);
  });

  it("waits for the socket to open before sending, then removes its listeners", async () => {
    const harness = coreHarness();
    answerHandshake(harness, { capabilities: [CAPABILITY.workspace] });
    const outcome = track(harness.client.initialize(TOKEN));
    await flush();
    expect(harness.socket.sentText).toHaveLength(0);

    harness.socket.open();
    await flush();
    expect(outcome).toEqual({ settled: true, value: undefined });
    expect(harness.socket.listenerCount("open")).toBe(0);
    expect(harness.socket.listenerCount("error")).toBe(0);
    // Only the client's own lifetime listener stays.
    expect(harness.socket.listenerCount("close")).toBe(1);
  });

  const capabilityLists: [string, unknown][] = [
    ["129 capabilities", [CAPABILITY.workspace, ...Array.from({ length: 128 }, (_, i) => `extra.cap-${i}`)]],
    ["a capability with a capital letter", [CAPABILITY.workspace, "workspace.Media.v1"]],
    ["a capability with a space", [CAPABILITY.workspace, "workspace media"]],
    ["a capability that starts with a digit", [CAPABILITY.workspace, "1workspace"]],
    ["a capability of 102 characters", [CAPABILITY.workspace, `w${"x".repeat(101)}`]],
    ["a non-string capability", [CAPABILITY.workspace, 7]],
    ["capabilities that are not a list", { "workspace.v1": true }],
  ];

  it.each(capabilityLists)("treats %s as none, so production is refused", async (_name, capabilities) => {
    const harness = coreHarness();
    answerHandshake(harness, { capabilities: [], result: { capabilities } });
    harness.socket.open();

    expect(await keyOf(harness.client.initialize(TOKEN))).toBe("ws.rpc.unsupportedDev");
    expect(harness.socket.closeCalls).toBe(1);
    await flush();
    expect(harness.onDisconnect).toHaveBeenCalledOnce();
    expect(harness.client.supportsCapability(CAPABILITY.workspace)).toBe(false);
  });

  it("accepts exactly 128 valid capabilities", async () => {
    const capabilities = [CAPABILITY.workspace, ...Array.from({ length: 127 }, (_, i) => `extra.cap-${i}`)];
    const { client } = await connected({ capabilities });
    expect(client.supportsCapability("extra.cap-126")).toBe(true);
  });

  const modes: [string, Record<string, unknown>, readonly string[], Record<string, unknown>, boolean][] = [
    ["production", {}, [CAPABILITY.workspace], {}, true],
    ["production without workspace.v1", {}, [CAPABILITY.localDev], {}, false],
    ["production answered as synthetic", {}, [CAPABILITY.workspace], { syntheticOnly: true }, false],
    ["production answered in another mode", {}, [CAPABILITY.workspace], { executionMode: "ouq-wkrw-nwp" }, false],
    ["real-key", { executionMode: "ouq-wkrw-nwp" }, [CAPABILITY.localDev, CAPABILITY.realKeySlice], { executionMode: "ouq-wkrw-nwp" }, true],
    ["real-key without the slice", { executionMode: "ouq-wkrw-nwp" }, [CAPABILITY.localDev], { executionMode: "ouq-wkrw-nwp" }, false],
    ["real-key with only workspace.v1", { executionMode: "ouq-wkrw-nwp" }, [CAPABILITY.workspace, CAPABILITY.realKeySlice], { executionMode: "ouq-wkrw-nwp" }, false],
    ["synthetic", { syntheticOnly: true, executionMode: "synthetic" }, [CAPABILITY.localDev], { syntheticOnly: true, executionMode: "synthetic" }, true],
    ["synthetic answered without a mode", { syntheticOnly: true, executionMode: "synthetic" }, [CAPABILITY.localDev], { syntheticOnly: true, executionMode: undefined }, true],
    ["synthetic answered as production", { syntheticOnly: true, executionMode: "synthetic" }, [CAPABILITY.localDev, CAPABILITY.workspace], {}, false],
  ];

  it.each(modes)("checks the mode: %s", async (_name, connectionChange, capabilities, result, accepted) => {
    const harness = coreHarness({ ...PRODUCTION_CONNECTION, ...connectionChange });
    answerHandshake(harness, { capabilities, result });
    harness.socket.open();
    const outcome = harness.client.initialize(TOKEN);
    if (accepted) await expect(outcome).resolves.toBeUndefined();
    else expect(await keyOf(outcome)).toBe("ws.rpc.unsupportedDev");
  });

  it("refuses an initialize result that is not an object", async () => {
    const harness = coreHarness();
    harness.socket.answer = (request, socket) => queueMicrotask(() => socket.reply(request.id, null));
    harness.socket.open();
    expect(await keyOf(harness.client.initialize(TOKEN))).toBe("ws.rpc.unsupportedDev");
  });

  it.each([
    ["absent", undefined, UNPROTECTED_PLATFORM],
    ["seatbelt with both tiers", { writeProtection: "seatbelt", permissionTiers: ["full-protected", "controlled"] }, PROTECTED_PLATFORM],
    ["seatbelt with the tiers reversed", { writeProtection: "seatbelt", permissionTiers: ["controlled", "full-protected"] }, UNPROTECTED_PLATFORM],
    ["seatbelt with one tier", { writeProtection: "seatbelt", permissionTiers: ["controlled"] }, UNPROTECTED_PLATFORM],
    ["no write protection", { writeProtection: "none", permissionTiers: ["controlled"] }, UNPROTECTED_PLATFORM],
    ["null", null, UNPROTECTED_PLATFORM],
  ])("derives the platform when runtimePlatform is %s", async (_name, runtimePlatform, expected) => {
    const { client } = await connected({ capabilities: [CAPABILITY.workspace], result: { runtimePlatform } });
    expect(client.runtimePlatform()).toEqual(expected);
  });
});

describe("handshake failures", () => {
  it("rejects at once with localClosed when the socket is already closed", async () => {
    const harness = coreHarness();
    harness.socket.fail();
    expect(await keyOf(harness.client.initialize(TOKEN))).toBe("ws.rpc.localClosed");
    expect(harness.socket.sentText).toHaveLength(0);
  });

  it.each([
    ["closes", (h: ReturnType<typeof coreHarness>) => h.socket.finishClose()],
    ["reports an error", (h: ReturnType<typeof coreHarness>) => h.socket.fail()],
  ])("fails with connectFailed when the socket %s before it opens", async (_name, end) => {
    const harness = coreHarness();
    const outcome = harness.client.initialize(TOKEN);
    end(harness);
    expect(await keyOf(outcome)).toBe("ws.rpc.connectFailed");
    expect(harness.socket.listenerCount("open")).toBe(0);
  });

  it("gives the socket 10 s to open, then closes it", async () => {
    vi.useFakeTimers();
    const harness = coreHarness();
    const outcome = track(harness.client.initialize(TOKEN));
    await vi.advanceTimersByTimeAsync(9_999);
    expect(outcome.settled).toBe(false);

    await vi.advanceTimersByTimeAsync(1);
    expect((outcome.error as MessageKeyError).messageKey).toBe("ws.rpc.connectFailed");
    expect(harness.socket.closeCalls).toBe(1);
    expect(vi.getTimerCount()).toBe(0);
  });

  it("fails with disconnected when the socket closes while initialize is in flight", async () => {
    const harness = coreHarness();
    harness.socket.open();
    const outcome = harness.client.initialize(TOKEN);
    harness.socket.finishClose();
    expect(await keyOf(outcome)).toBe("ws.rpc.disconnected");
    expect(harness.onDisconnect).toHaveBeenCalledOnce();
  });

  it("gives initialize the 15 s wait like any request", async () => {
    vi.useFakeTimers();
    const harness = coreHarness();
    harness.socket.open();
    const outcome = track(harness.client.initialize(TOKEN));
    await vi.advanceTimersByTimeAsync(15_000);
    expect(outcome.error).toBeInstanceOf(WorkspaceRpcWaitExpiredError);
    expect((outcome.error as WorkspaceRpcWaitExpiredError).method).toBe("initialize");
  });

  it("passes a Core refusal of initialize through as a request error", async () => {
    const harness = coreHarness();
    harness.socket.answer = (request, socket) =>
      queueMicrotask(() => socket.replyError(request.id, { code: -32001, message: "bad token", data: { code: "unauthorized", params: {} } }));
    harness.socket.open();
    await expect(harness.client.initialize(TOKEN)).rejects.toMatchObject({ code: -32001, technicalDetail: "bad token" });
  });
});

describe("clock", () => {
  it("estimates the Core clock from the round trip", async () => {
    const { client, socket, page } = await connected({
      capabilities: [CAPABILITY.workspace, CAPABILITY.messageTiming],
      clockRoundTripMs: 41,
      hostAtMs: 500_000,
    });
    expect(socket.lastRequest(CLOCK_METHOD)).toMatchObject({ id: 2, params: {} });
    // t0 = 1000, t1 = 1041: midpoint 1020.5, error ceil(20.5) = 21.
    page.now = 2000;
    expect(client.timingNow()).toEqual({ hostAtMs: 500_000 + 2000 - 1020.5, errorMs: 21 });
  });

  it("does not ask for the clock without the timing capability", async () => {
    const { client, socket } = await connected({ capabilities: [CAPABILITY.workspace] });
    expect(socket.requests().map((request) => request.method)).toEqual(["initialize"]);
    expect(client.timingNow()).toBeNull();
  });

  it.each([
    ["a 2,100 ms round trip (error 1,050)", 2100, 500_000],
    ["a negative reading", 40, -1],
    ["a reading that is not a number", 40, "500000"],
  ])("refuses %s and keeps the handshake", async (_name, clockRoundTripMs, hostAtMs) => {
    const { client } = await connected({
      capabilities: [CAPABILITY.workspace, CAPABILITY.messageTiming],
      clockRoundTripMs,
      hostAtMs,
    });
    expect(client.timingNow()).toBeNull();
    expect(client.supportsCapability(CAPABILITY.messageTiming)).toBe(true);
  });

  it("accepts a 2,000 ms round trip (error exactly 1,000)", async () => {
    const { client } = await connected({
      capabilities: [CAPABILITY.workspace, CAPABILITY.messageTiming],
      clockRoundTripMs: 2000,
    });
    expect(client.timingNow()?.errorMs).toBe(1000);
  });

  it("ignores a clock request that fails", async () => {
    const harness = coreHarness();
    answerHandshake(harness, { capabilities: [CAPABILITY.workspace, CAPABILITY.messageTiming] });
    const answer = harness.socket.answer;
    harness.socket.answer = (request, socket) => {
      if (request.method !== CLOCK_METHOD) return answer?.(request, socket);
      queueMicrotask(() => socket.replyError(request.id, { code: -32601, message: "no clock" }));
    };
    harness.socket.open();
    await expect(harness.client.initialize(TOKEN)).resolves.toBeUndefined();
    expect(harness.client.timingNow()).toBeNull();
  });
});
