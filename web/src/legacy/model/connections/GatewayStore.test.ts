import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { GatewayStore, LOGIN_POLL_MS, type GatewayClient } from "./GatewayStore";

function client(phases: string[], change: Partial<GatewayClient> = {}) {
  let step = 0;
  const login = (phase: string) => ({ login: { id: "login-1", phase, qrPayload: "x", qrRevision: 1 } }.login);
  return {
    supports: () => true,
    listGatewayStatuses: vi.fn(async () => []),
    startGateway: vi.fn(async () => null),
    stopGateway: vi.fn(async () => null),
    approveGatewayAuthorization: vi.fn(async () => null),
    saveFeishuGatewayCredentials: vi.fn(async () => ({ platform: "feishu", configured: true, configuration: "ready", credentialSource: "stored" })),
    removeStoredFeishuGatewayCredentials: vi.fn(async () => null),
    startGatewayLogin: vi.fn(async () => login(phases[0]!)),
    gatewayLoginStatus: vi.fn(async () => login(phases[Math.min(++step, phases.length - 1)]!)),
    cancelGatewayLogin: vi.fn(async () => login("cancelled")),
    ...change,
  };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("the gateway page's login polling", () => {
  it.each(["confirmed", "timed-out", "failed", "cancelled"])("ends on %s", async (final) => {
    const engine = client(["waiting", "scanned", final]);
    const store = new GatewayStore(engine);
    await store.startLogin();
    await vi.advanceTimersByTimeAsync(LOGIN_POLL_MS * 10);
    expect(engine.gatewayLoginStatus).toHaveBeenCalledTimes(2);
    expect(store.getSnapshot().login?.phase).toBe(final);
    expect(engine.gatewayLoginStatus).toHaveBeenCalledWith("weixin", "login-1");
    store.close();
    expect(engine.cancelGatewayLogin).not.toHaveBeenCalled();
  });

  it("keeps polling through errors and cancels an active login when the page closes", async () => {
    const engine = client(["waiting"], { gatewayLoginStatus: vi.fn(async () => Promise.reject(new Error("x".repeat(300)))) });
    const store = new GatewayStore(engine);
    await store.startLogin();
    await vi.advanceTimersByTimeAsync(LOGIN_POLL_MS * 3);
    expect(engine.gatewayLoginStatus).toHaveBeenCalledTimes(3);
    expect(store.getSnapshot().loginError).toHaveLength(220);
    store.close();
    expect(engine.cancelGatewayLogin).toHaveBeenCalledWith("weixin", "login-1");
    await vi.advanceTimersByTimeAsync(LOGIN_POLL_MS * 3);
    expect(engine.gatewayLoginStatus).toHaveBeenCalledTimes(3);
  });

  it("cancels a login that arrives after the page closed", async () => {
    let answer: (value: unknown) => void = () => undefined;
    const engine = client(["waiting"], { startGatewayLogin: vi.fn(() => new Promise((resolve) => (answer = resolve))) });
    const store = new GatewayStore(engine);
    const starting = store.startLogin();
    store.close();
    answer({ id: "late", phase: "waiting", qrRevision: 1 });
    await starting;
    expect(engine.cancelGatewayLogin).toHaveBeenCalledWith("weixin", "late");
  });
});

describe("the gateway page's list and credential", () => {
  it("marks an engine without the list as too old", async () => {
    const store = new GatewayStore(client([], { listGatewayStatuses: vi.fn(async () => null) }));
    await store.refresh(true);
    expect(store.getSnapshot()).toMatchObject({ tooOld: true, gateways: [], loading: false });
  });

  it("clears both inputs before the request and sends the trimmed App ID", async () => {
    const engine = client([]);
    const store = new GatewayStore(engine);
    store.editCredential({ appId: "  cli_abcd  ", appSecret: "secret-12" });
    vi.mocked(engine.saveFeishuGatewayCredentials).mockImplementationOnce(async () => {
      expect(store.getSnapshot()).toMatchObject({ appId: "", appSecret: "" });
      return { platform: "feishu", credentialSource: "stored" };
    });
    await store.saveCredential();
    expect(engine.saveFeishuGatewayCredentials).toHaveBeenCalledWith({ appId: "cli_abcd", appSecret: "secret-12", domain: "feishu" });
    expect(store.getSnapshot().credentialNotice).toEqual({ tone: "success", key: "feishuSaved" });
    expect(store.getSnapshot().gateways.map((entry) => entry.credentialSource)).toEqual(["stored"]);
  });

  it.each([
    ["an older engine", async () => null, { tone: "error", key: "lifecycleUnavailable" }],
    ["a refused start", async () => Promise.reject(new Error("no")), { tone: "error", key: "lifecycleFailed" }],
  ])("explains %s on start", async (_, startGateway, notice) => {
    const store = new GatewayStore(client([], { startGateway: vi.fn(startGateway) }));
    await store.runLifecycle("feishu", "start");
    expect(store.getSnapshot()).toMatchObject({ lifecycleNotice: notice, lifecycle: null });
  });
});
