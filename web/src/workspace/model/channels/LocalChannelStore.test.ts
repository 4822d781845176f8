import { describe, expect, it } from "vitest";
import { createLocalChannelStore, MAX_STORED_LENGTH, STORE_PREFIX, storedText, type SavedChannelState } from "./LocalChannelStore";

const WS = "ws_1";
const GEN = "gen-1";
const KEY = `${STORE_PREFIX}["ws_1","gen-1"]`;

const FULL: SavedChannelState = {
  selectedChannelId: "ch-1",
  recipients: { "ch-1": ["ag_a", "ag_b"], "ch-2": null },
  pending: { "ch-1": { requestId: "req-1", recipientIds: ["ag_a"], message: "Hello team" }, "ch-2": { requestId: "req-2", recipientIds: [] } },
  creation: { id: "ch-3", name: "Plans", memberIds: ["ag_a"], expectedRevision: 4 },
};

function memory(initial: Record<string, string> = {}) {
  const items = new Map(Object.entries(initial));
  return {
    items,
    getItem: (key: string) => items.get(key) ?? null,
    setItem: (key: string, value: string) => void items.set(key, value),
  };
}

function stored(change: Record<string, unknown>): string {
  return JSON.stringify({ ...JSON.parse(storedText(WS, GEN, FULL)), ...change });
}

describe("the saved channel state", () => {
  it("writes the stored form with its keys in order and reads it back", () => {
    const storage = memory();
    createLocalChannelStore(storage)!.save(WS, GEN, FULL);
    const text = storage.items.get(KEY)!;
    expect(Object.keys(JSON.parse(text))).toEqual(["schemaVersion", "workspaceId", "generation", "selectedChannelId", "recipients", "pending", "creation"]);
    expect(createLocalChannelStore(storage)!.load(WS, GEN)).toEqual(FULL);
  });

  it("reads a record of exactly 4 MiB code units and ignores one a unit longer", () => {
    const base = storedText(WS, GEN, FULL);
    const padded = (length: number) => base.slice(0, -1) + " ".repeat(length - base.length) + "}";
    expect(padded(MAX_STORED_LENGTH)).toHaveLength(4_194_304);
    expect(createLocalChannelStore(memory({ [KEY]: padded(MAX_STORED_LENGTH) }))!.load(WS, GEN)).toEqual(FULL);
    expect(createLocalChannelStore(memory({ [KEY]: padded(MAX_STORED_LENGTH + 1) }))!.load(WS, GEN).selectedChannelId).toBeNull();
  });

  it.each([
    ["another generation", stored({ generation: "gen-2" })],
    ["schema version 2", stored({ schemaVersion: 2 })],
    ["one malformed pending entry", stored({ pending: { "ch-1": FULL.pending["ch-1"], "ch-2": { requestId: "bad id" } } })],
    ["a pending message that is not text", stored({ pending: { "ch-1": { ...FULL.pending["ch-1"], message: 7 } } })],
    ["a pending message over 4,000 code units", stored({ pending: { "ch-1": { ...FULL.pending["ch-1"], message: "x".repeat(4001) } } })],
    ["duplicate responders", stored({ recipients: { "ch-1": ["ag_a", "ag_a"] } })],
    ["a reserved channel id", stored({ recipients: JSON.parse('{"__proto__": null}') })],
    ["no creation key", JSON.stringify({ ...JSON.parse(stored({})), creation: undefined })],
    ["a creation with a control code in its name", stored({ creation: { ...FULL.creation, name: "a\u0007b" } })],
    ["a creation with a blank name", stored({ creation: { ...FULL.creation, name: "  " } })],
    ["a negative creation revision", stored({ creation: { ...FULL.creation, expectedRevision: -1 } })],
    ["broken JSON", "{"],
  ])("discards the whole record with %s", (_, text) => {
    const state = createLocalChannelStore(memory({ [KEY]: text }))!.load(WS, GEN);
    expect(state).toEqual({ selectedChannelId: null, recipients: {}, pending: {}, creation: null });
  });

  it("survives storage that throws and a page without storage", () => {
    const broken = {
      getItem: () => {
        throw new Error("denied");
      },
      setItem: () => {
        throw new Error("quota");
      },
    };
    const store = createLocalChannelStore(broken)!;
    expect(() => store.save(WS, GEN, FULL)).not.toThrow();
    expect(store.load(WS, GEN).pending).toEqual({});
    expect(createLocalChannelStore(null)).toBeNull();
  });
});
