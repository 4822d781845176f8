import { describe, expect, it, vi } from "vitest";
import type { EngineClient } from "../../engine";
import { enroll, setEnrollAddress, setEnrollLabel } from "./enterpriseActions";
import { loadPage } from "./loading";
import { createConnection, openAddForm, setApiKey, setConnectionLabel, verifyNew } from "./personalActions";
import { savePreset, testPreset } from "./presetActions";
import { ProviderPageStore, type ProviderHost } from "./ProviderSettingsModel";
import { selectAfterLoad } from "./selection";
import { CATALOGUE, organizations, record } from "./testRecords";
import { saveVision, verifyVision } from "./visionActions";

const RECORD = {
  current: { profileId: "main", provider: "openai", model: "gpt-5", keyConfigured: true },
  providers: CATALOGUE,
  connections: [{ id: "main", label: "Main", provider: "openai", model: "gpt-5", active: true, removable: true }],
  vision: { enabled: true, source: "custom", provider: "openai", model: "gpt-5", availableModels: ["gpt-5"], editable: true },
};

function page(methods: Record<string, (...args: unknown[]) => Promise<unknown>> = {}) {
  const client = {
    supports: () => true,
    listProviderSettings: async () => RECORD,
    listOrganizationConnections: async () => ({ connections: [] }),
    ...methods,
  } as unknown as EngineClient;
  const host: ProviderHost = { client, runRouteMutation: (operation) => operation(), onSaved: vi.fn(), onOrganizationActivated: vi.fn() };
  return { store: new ProviderPageStore(() => host), host };
}

const rejectWith = (secret: string) => async () => {
  throw new Error(`refused ${secret}; again ${secret}`);
};

describe("loading and the selection", () => {
  const enterprise = organizations([{ id: "acme", label: "Acme", accessState: "valid" }]);
  const base = { record: record(), organizations: enterprise, organizationsFailed: false, handled: null, previous: null };

  it.each([
    ["a personal connection asked for", { profileId: "spare", request: 1 }, { kind: "connection", id: "spare" }, null],
    ["an enterprise connection asked for", { profileId: "acme", request: 1 }, { kind: "organization", id: "acme" }, null],
    ["a removed connection", { profileId: "gone", request: 1 }, { kind: "connection", id: "main" }, "focusUnavailable"],
  ])("%s", (_, focus, selection, error) => {
    const loaded = selectAfterLoad({ ...base, focus });
    expect(loaded.selection).toEqual(selection);
    expect(loaded.error).toBe(error);
    expect(loaded.handled).toEqual(focus);
  });

  it("tries a request again when the enterprise list failed, and never once it is handled", () => {
    const focus = { profileId: "gone", request: 2 };
    const failed = selectAfterLoad({ ...base, organizations: null, organizationsFailed: true, focus });
    expect(failed.error).toBe("focusListIncomplete");
    expect(failed.handled).toBeNull();
    const handled = selectAfterLoad({ ...base, focus, handled: focus, previous: { kind: "connection", id: "spare" } });
    expect(handled).toEqual({ selection: { kind: "connection", id: "spare" }, handled: focus, error: null });
  });

  it.each([
    ["no connections list", { connections: undefined }, {}, { kind: "provider", id: "openai" }],
    ["a legacy current provider", { connections: undefined }, { provider: "qwen" }, { kind: "provider", id: "token-plan" }],
    ["an empty list", { connections: [] }, {}, { kind: "empty-personal", id: "" }],
  ])("without a target: %s", (_, patch, current, selection) => {
    expect(selectAfterLoad({ ...base, organizations: null, record: record(patch, current), focus: null }).selection).toEqual(selection);
  });

  it("shows an engine too old for the list as unsupported", async () => {
    const { store } = page({ listProviderSettings: async () => null });
    await loadPage(store, null);
    expect(store.state).toMatchObject({ providersUnsupported: true, settings: null, phase: "idle" });
  });
});

describe("the add form's ids", () => {
  it("follows the label, falls back to the provider id, and counts on", async () => {
    const { store } = page({ listProviderSettings: async () => ({ ...RECORD, connections: [...RECORD.connections, { id: "deepseek", provider: "deepseek" }] }) });
    await loadPage(store, null);
    openAddForm(store, "deepseek");
    expect(store.state.connectionDraft.id).toBe("deepseek-2");
    setConnectionLabel(store, "DeepSeek work account");
    expect(store.state.connectionDraft.id).toBe("deepseek-work-account");
    setConnectionLabel(store, "深度求索");
    expect(store.state.connectionDraft.id).toBe("deepseek-2");
  });
});

describe("a typed secret never shows in an error", () => {
  const KEY = "sk-live-123456";

  it.each([
    ["a connection test", "testProviderSettings", (store: ProviderPageStore) => verifyNew(store)],
    ["a connection create", "createProviderConnection", (store: ProviderPageStore) => createConnection(store, false)],
    ["a preset test", "testProviderSettings", (store: ProviderPageStore) => testPreset(store)],
    ["a preset save", "saveProviderSettings", (store: ProviderPageStore) => savePreset(store)],
  ])("after %s", async (_, method, act) => {
    const { store } = page({ [method]: rejectWith(KEY) });
    await loadPage(store, null);
    openAddForm(store, "deepseek");
    setApiKey(store, ` ${KEY} `);
    await act(store);
    expect(store.state.error).toEqual({ text: "refused [redacted]; again [redacted]" });
  });

  it.each([
    ["a vision test", "testVisionSettings", verifyVision],
    ["a vision save", "saveVisionSettings", saveVision],
  ])("after %s", async (_, method, act) => {
    const { store } = page({ [method]: rejectWith(KEY) });
    await loadPage(store, null);
    store.patch({ visionKey: KEY });
    await act(store);
    expect(store.state.error).toEqual({ text: "refused [redacted]; again [redacted]" });
  });

  it.each([
    ["a connection test", "testProviderSettings", (store: ProviderPageStore) => verifyNew(store)],
    ["a preset test", "testProviderSettings", (store: ProviderPageStore) => testPreset(store)],
  ])("in the failed answer of %s", async (_, method, act) => {
    const { store } = page({ [method]: async () => ({ ok: false, models: [], error: `bad key ${KEY}` }) });
    await loadPage(store, null);
    openAddForm(store, "deepseek");
    setApiKey(store, KEY);
    await act(store);
    expect(store.state.error).toEqual({ text: "bad key [redacted]" });
  });

  it("after a create the key field is already empty", async () => {
    const { store } = page({ createProviderConnection: rejectWith(KEY) });
    await loadPage(store, null);
    openAddForm(store, "deepseek");
    setApiKey(store, KEY);
    await createConnection(store, true);
    expect(JSON.stringify(store.state)).not.toContain(KEY);
  });

  it("after an enrolment, and the code leaves the page's state", async () => {
    const enrollCall = vi.fn(rejectWith("CODE-99"));
    const { store } = page({ enrollOrganizationConnection: enrollCall });
    await loadPage(store, null);
    setEnrollAddress(store, "https://control.acme.example");
    setEnrollLabel(store, "Acme");
    store.patch({ enrollCode: " CODE-99 " });
    await enroll(store, true);
    expect(enrollCall).toHaveBeenCalledWith({ id: "acme", label: "Acme", gatewayUrl: "https://control.acme.example", code: "CODE-99", activate: true }, undefined);
    expect(store.state.error).toEqual({ text: "refused [redacted]; again [redacted]" });
    expect(JSON.stringify(store.state)).not.toContain("CODE-99");
  });

  it("refuses a plain-HTTP control address elsewhere before sending the code", async () => {
    const enrollCall = vi.fn();
    const { store } = page({ enrollOrganizationConnection: enrollCall });
    await loadPage(store, null);
    setEnrollAddress(store, "http://control.acme.example");
    setEnrollLabel(store, "Acme");
    store.patch({ enrollCode: "CODE-99" });
    await enroll(store, false);
    expect(enrollCall).not.toHaveBeenCalled();
    expect(store.state.error).toEqual({ key: "organizationUrlHint" });
    expect(store.state.enrollCode).toBe("");
  });
});

describe("the preset form after loading", () => {
  it("opens a retired current provider on the preset that replaces it", async () => {
    const { store } = page({ listProviderSettings: async () => ({ ...RECORD, connections: undefined, current: { profileId: "personal", provider: "qwen", model: "qwen-max" } }) });
    await loadPage(store, null);
    expect(store.state.selection).toEqual({ kind: "provider", id: "token-plan" });
    expect(store.state.presetDraft).toEqual({ provider: "token-plan", model: "qwen3.8-max", baseURL: "https://plan.example/v1", reasoningEffort: "" });
  });
});
