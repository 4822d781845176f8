import { afterEach, describe, expect, it, vi } from "vitest";
import { ActionGuardStore, ZEDA_POLL_MS, type DecisionClient } from "./ActionGuardStore";

const STORED = {
  engine: "typesafe",
  mode: "advisory",
  model: "jev-1",
  baseURL: "https://guard.example/v1",
  credential: "stored",
  engineEditable: true,
  modeEditable: true,
  modelEditable: true,
  baseURLEditable: true,
  credentialEditable: true,
  zeda: { status: "missing", supported: true, model: "zeda-0.2" },
};

function guard(client: Partial<DecisionClient>, confirmed = true) {
  const full: DecisionClient = {
    getDecisionSettings: vi.fn(async () => STORED),
    saveDecisionSettings: vi.fn(async () => STORED),
    testDecisionSettings: vi.fn(async () => ({ ok: true })),
    prepareZedaRuntime: vi.fn(async () => ({ status: "preparing", supported: true, model: "zeda-0.2" })),
    ...client,
  };
  const confirm = vi.fn(() => confirmed);
  return { store: new ActionGuardStore({ client: full, cwd: "/work", locale: "zh", confirm }), client: full, confirm };
}

afterEach(() => {
  vi.useRealTimers();
});

describe("the Action Guard card", () => {
  it("forces shadow mode for the local engine", async () => {
    const { store } = guard({});
    await store.load();
    store.setField({ engine: "zeda-mlx" });
    expect(store.getSnapshot()).toMatchObject({ engine: "zeda-mlx", mode: "shadow" });
  });

  it("removes the stored key with what the engine holds, after confirmation only", async () => {
    const declined = guard({}, false);
    await declined.store.load();
    await declined.store.removeStoredKey();
    expect(declined.client.saveDecisionSettings).not.toHaveBeenCalled();

    const { store, client } = guard({});
    await store.load();
    store.setField({ model: "jev-unsaved", key: "ts-typed" });
    await store.removeStoredKey();
    expect(client.saveDecisionSettings).toHaveBeenCalledWith(
      { engine: "typesafe", mode: "advisory", model: "jev-1", baseURL: "https://guard.example/v1", clearApiKey: true },
      "/work",
    );
    expect(store.getSnapshot()).toMatchObject({ restartNeeded: true, notice: { tone: "success", titleKey: "saved" }, key: "" });
  });

  it.each([
    ["a refused save", "save" as const, { saveDecisionSettings: async () => Promise.reject(new Error("TypeSafe rejected the key ts-secret-1")) }],
    ["a refused test", "test" as const, { testDecisionSettings: async () => Promise.reject(new Error("bad key ts-secret-1")) }],
    ["a failed test answer", "test" as const, { testDecisionSettings: async () => ({ ok: false, error: "TypeSafe rejected the key ts-secret-1" }) }],
  ])("never shows the typed key after %s", async (_name, action, client) => {
    const { store } = guard(client);
    await store.load();
    store.setField({ key: " ts-secret-1 " });
    await store[action]();
    const notice = store.getSnapshot().notice!;
    expect(JSON.stringify(notice)).not.toContain("ts-secret-1");
    expect(JSON.stringify(notice)).toContain("[redacted]");
  });

  it("words a failed local test in Chinese and re-reads the local engine", async () => {
    const { store, client } = guard({ testDecisionSettings: async () => ({ ok: false, error: "Prepare the local Zeda engine first" }) });
    await store.load();
    store.setField({ engine: "zeda-mlx" });
    await store.test();
    expect(store.getSnapshot().notice).toEqual({ tone: "error", titleKey: "localTestFailed", body: "请先准备本地引擎，完成后再测试。" });
    expect(client.getDecisionSettings).toHaveBeenCalledTimes(2);
  });

  it("prepares after confirmation and polls every two seconds until the status changes", async () => {
    vi.useFakeTimers();
    let status = "preparing";
    const { store, client } = guard({ getDecisionSettings: vi.fn(async () => ({ ...STORED, zeda: { ...STORED.zeda, status } })) });
    status = "missing";
    await store.load();
    store.setField({ engine: "zeda-mlx" });
    status = "preparing";
    await store.prepare();
    expect(store.getSnapshot().settings?.zeda?.status).toBe("preparing");
    expect(client.getDecisionSettings).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(ZEDA_POLL_MS - 1);
    expect(client.getDecisionSettings).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(client.getDecisionSettings).toHaveBeenCalledTimes(2);
    status = "ready";
    await vi.advanceTimersByTimeAsync(ZEDA_POLL_MS);
    expect(store.getSnapshot().settings?.zeda?.status).toBe("ready");
    await vi.advanceTimersByTimeAsync(ZEDA_POLL_MS * 3);
    expect(client.getDecisionSettings).toHaveBeenCalledTimes(3);
    // The fields the user chose stay.
    expect(store.getSnapshot().engine).toBe("zeda-mlx");
  });

  it("stops polling when the card goes", async () => {
    vi.useFakeTimers();
    const { store, client } = guard({ getDecisionSettings: vi.fn(async () => ({ ...STORED, zeda: { ...STORED.zeda, status: "preparing" } })) });
    await store.load();
    store.dispose();
    await vi.advanceTimersByTimeAsync(ZEDA_POLL_MS * 3);
    expect(client.getDecisionSettings).toHaveBeenCalledTimes(1);
  });
});
