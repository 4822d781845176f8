import { describe, expect, it } from "vitest";
import {
  formComplete,
  keyStateKey,
  migrationButton,
  readConnectionStore,
  readLegacyEntries,
  storeAlert,
  storeReadOnly,
  type ConnectionInput,
} from "./connectionRules";

const card = (fields: Record<string, unknown> = {}) => ({ id: "c1", label: "One", status: "active", keySaved: true, ...fields });
const store = (flags: Record<string, unknown> = {}, connections = [card()]) =>
  readConnectionStore({ revision: 3, defaultConnectionId: "c1", connections, ...flags })!;

describe("connection store states", () => {
  it.each([
    [{}, false, null],
    [{ readOnly: true }, true, "ws.connections.newerStore"],
    [{ readOnly: true, recovered: true }, true, "ws.connections.recovered"],
    [{ unavailable: true, recovered: true }, true, "ws.connections.unavailable"],
    [{ migrationPending: true, unavailable: true }, true, "ws.connections.migrationPending"],
    [{ migrationPending: true, recovered: true }, true, "ws.connections.migrationPending"],
  ])("flags %j make the page read-only=%s with alert %s", (flags, readOnly, alert) => {
    expect(storeReadOnly(store(flags))).toBe(readOnly);
    expect(storeAlert(store(flags))).toBe(alert);
  });

  it("offers the migration retry only for a store that is not a recovered backup", () => {
    expect(migrationButton(store({ migrationPending: true, recovered: true }))).toBeNull();
    expect(migrationButton(store({}))).toBeNull();
    const unsaved = store({ migrationPending: true }, [card({ keySaved: false }), card({ id: "c2", credentialRequired: true })]);
    expect(migrationButton(unsaved)).toEqual({ key: "ws.connections.confirmMigrate", n: 1 });
    expect(migrationButton(store({ migrationPending: true }))).toEqual({ key: "ws.connections.retryMigration", n: 1 });
  });

  it.each([
    [{ keyState: "invalid", credentialRequired: true }, {}, "ws.connections.invalidKey"],
    [{ credentialRequired: true }, {}, "ws.connections.keyRequired"],
    [{ keySaved: false }, {}, "ws.connections.pending"],
    [{}, { migrationPending: true }, "ws.connections.pending"],
    [{}, {}, "ws.connections.savedKey"],
  ])("a key %j in a store %j reads %s", (fields, flags, key) => {
    const one = card(fields);
    expect(keyStateKey(store(flags, [one]), store(flags, [one]).connections[0]!)).toBe(key);
  });

  it("refuses a store without a revision and skips entries without an id", () => {
    expect(readConnectionStore({ connections: [] })).toBeNull();
    expect(store({}, [card(), { label: "no id" } as never]).connections).toHaveLength(1);
  });
});

describe("the connection form", () => {
  const input: ConnectionInput = { label: "Gateway", provider: "openai", baseURL: "https://models.example/v1", defaultModel: "m", apiKey: "sk-1" };
  it.each([
    [{}, true, true],
    [{ apiKey: "" }, true, false],
    [{ apiKey: "" }, false, true],
    [{ label: "  " }, false, false],
    [{ label: "x".repeat(81) }, false, false],
    [{ baseURL: "ftp://models.example" }, false, false],
    [{ baseURL: "not a url" }, false, false],
    [{ defaultModel: "" }, false, false],
  ])("%j with a key required=%s is complete=%s", (patch, keyRequired, complete) => {
    expect(formComplete({ ...input, ...patch }, keyRequired)).toBe(complete);
  });
});

describe("legacy entries", () => {
  it("reads the entries and refuses an answer that is not a list", () => {
    expect(readLegacyEntries([{ id: "old", label: "Old", keySaved: true }, { label: "no id" }])).toEqual([
      { id: "old", label: "Old", provider: "", baseURL: "", defaultModel: "", keySaved: true },
    ]);
    expect(() => readLegacyEntries({ connections: [] })).toThrow();
  });
});
