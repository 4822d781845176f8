import { describe, expect, it, vi } from "vitest";
import { ComputerUseStore, type ComputerClient } from "./ComputerUseStore";

const STORED = { mode: "read", apps: ["Files"], modeEditable: true, appsEditable: true, platform: "linux", backend: "at-spi", browser: { installed: false, enabled: false } };

function storeWith(client: Partial<ComputerClient>) {
  const full: ComputerClient = {
    getComputerSettings: vi.fn(async () => STORED),
    saveComputerSettings: vi.fn(async (mode: string, apps: unknown) => ({ ...STORED, mode, apps })),
    installCoreBrowser: vi.fn(async () => ({ plugin: { enabled: true, version: "0.4.1" }, restartRequired: true })),
    ...client,
  };
  const onPluginsChanged = vi.fn();
  return { store: new ComputerUseStore(full, "/work", onPluginsChanged, "saved"), client: full, onPluginsChanged };
}

describe("the Computer Use card", () => {
  it("saves the parsed names and refills the text from the answer", async () => {
    const { store, client } = storeWith({});
    await store.load();
    store.edit({ apps: "Chrome,微信，Feishu" });
    await store.save();
    expect(client.saveComputerSettings).toHaveBeenCalledWith("read", ["Chrome", "微信", "Feishu"], "/work");
    expect(store.getSnapshot()).toMatchObject({ apps: "Chrome\n微信\nFeishu", notice: { tone: "success", text: "saved" }, saving: false });
  });

  it("keeps what was typed when the engine refuses", async () => {
    const { store } = storeWith({ saveComputerSettings: async () => Promise.reject(new Error("TAVO_COMPUTER_USE fixes the mode")) });
    await store.load();
    store.edit({ mode: "full", apps: "Chrome" });
    await store.save();
    expect(store.getSnapshot()).toMatchObject({ mode: "full", apps: "Chrome", notice: { tone: "error", text: "TAVO_COMPUTER_USE fixes the mode" } });
  });

  it("marks browser control installed, asks for a restart and re-reads the plugins", async () => {
    const { store, onPluginsChanged } = storeWith({});
    await store.load();
    await store.installBrowser();
    expect(store.getSnapshot().settings?.browser).toEqual({ installed: true, enabled: true, version: "0.4.1" });
    expect(store.getSnapshot().restartNeeded).toBe(true);
    expect(onPluginsChanged).toHaveBeenCalledTimes(1);
  });

  it("drops a load that answers after the card went", async () => {
    let answer!: (value: unknown) => void;
    const { store } = storeWith({ getComputerSettings: () => new Promise((resolve) => (answer = resolve)) });
    const loading = store.load();
    store.dispose();
    answer(STORED);
    await loading;
    expect(store.getSnapshot()).toMatchObject({ settings: null, loading: true });
  });
});
