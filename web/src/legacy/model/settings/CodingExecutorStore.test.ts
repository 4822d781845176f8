import { describe, expect, it, vi } from "vitest";
import type { CodingSettings } from "../../engine/operations/codingSettings";
import { CodingExecutorStore, type CodingSettingsClient } from "./CodingExecutorStore";

const SETTINGS: CodingSettings = {
  version: 1,
  revision: 4,
  executor: "auto",
  effectiveExecutor: "opencode",
  recommendedExecutor: "opencode",
  executorEditable: true,
  experimental: false,
};

function storeWith(client: Partial<CodingSettingsClient>) {
  const full: CodingSettingsClient = { getCodingSettings: async () => SETTINGS, updateCodingSettings: async () => SETTINGS, ...client };
  const store = new CodingExecutorStore(full, "/work");
  store.activate();
  return store;
}

describe("the coding executor store", () => {
  type Read = CodingSettingsClient["getCodingSettings"];
  const answers: Record<string, Read> = {
    valid: async () => SETTINGS,
    none: async () => null,
    invalid: async () => Promise.reject(new Error("invalid_coding_settings")),
  };
  it.each([
    ["a valid answer", answers.valid!, { phase: "ready", draft: "auto", message: null, needsReload: false }],
    ["no support", answers.none!, { phase: "unsupported", settings: null, draft: "auto", message: null }],
    // The client wrapper refuses records such as effectiveExecutor "auto" or recommendedExecutor "codex".
    ["an invalid record", answers.invalid!, { phase: "error", settings: null, message: "load_failed", needsReload: true }],
  ] as const)("loads %s", async (_name, getCodingSettings, expected) => {
    const store = storeWith({ getCodingSettings });
    await store.load();
    expect(store.getSnapshot()).toMatchObject(expected);
  });

  it("is unsupported without a client", async () => {
    const store = new CodingExecutorStore(null);
    store.activate();
    await store.load();
    expect(store.getSnapshot().phase).toBe("unsupported");
  });

  it.each([
    ["an acknowledgement of the change", { ...SETTINGS, executor: "pi", revision: 5 }, { phase: "ready", message: "saved", needsReload: false, draft: "pi" }],
    ["the same revision", { ...SETTINGS, executor: "pi", revision: 4 }, { phase: "ready", message: "update_failed", needsReload: true, draft: "pi" }],
    ["another executor", { ...SETTINGS, executor: "codex", revision: 5 }, { phase: "ready", message: "update_failed", needsReload: true, draft: "pi" }],
  ] as const)("saving answered with %s", async (_name, ack, expected) => {
    const updateCodingSettings = vi.fn(async () => ack);
    const store = storeWith({ updateCodingSettings });
    await store.load();
    expect(store.select("pi")).toBe(true);
    await store.save();
    expect(updateCodingSettings).toHaveBeenCalledWith({ executor: "pi", expectedRevision: 4 }, "/work");
    expect(store.getSnapshot()).toMatchObject(expected);
  });

  it("blocks selecting and saving after a failed save until a fresh load", async () => {
    const updateCodingSettings = vi.fn(async () => Promise.reject(new Error("stale revision")));
    const store = storeWith({ updateCodingSettings });
    await store.load();
    store.select("pi");
    await store.save();
    expect(store.select("codex")).toBe(false);
    expect(await store.save()).toBe(false);
    expect(updateCodingSettings).toHaveBeenCalledTimes(1);
    await store.load();
    expect(store.getSnapshot()).toMatchObject({ needsReload: false, draft: "auto" });
    expect(store.select("codex")).toBe(true);
  });

  it.each([
    ["the stored executor", { executorEditable: true }, "auto", false],
    ["a fixed setting", { executorEditable: false }, "pi", false],
  ])("saves nothing for %s", async (_name, change, choice, selected) => {
    const updateCodingSettings = vi.fn(async () => SETTINGS);
    const store = storeWith({ getCodingSettings: async () => ({ ...SETTINGS, ...change }), updateCodingSettings });
    await store.load();
    expect(store.select(choice as "auto" | "pi")).toBe(selected);
    expect(await store.save()).toBe(false);
    expect(updateCodingSettings).not.toHaveBeenCalled();
  });

  it("drops answers that arrive after dispose", async () => {
    let answer!: (settings: CodingSettings) => void;
    const store = storeWith({ getCodingSettings: () => new Promise((resolve) => (answer = resolve)) });
    const listener = vi.fn();
    store.subscribe(listener);
    const loading = store.load();
    listener.mockClear();
    store.dispose();
    answer(SETTINGS);
    expect(await loading).toBe(false);
    expect(store.getSnapshot().phase).toBe("loading");
    expect(listener).not.toHaveBeenCalled();
  });
});
