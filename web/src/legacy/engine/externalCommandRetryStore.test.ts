import { createHash } from "node:crypto";
import { describe, expect, it } from "vitest";
import {
  EXTERNAL_COMMAND_RETRIES_KEY,
  ExternalCommandRetryStore,
  type ExternalCommandMethod,
} from "./externalCommandRetryStore";
import { MemoryStorage } from "./testing/memoryStorage";

const SALT = "3f2b8c1e-9d4a-4b7e-8f10-2a3b4c5d6e7f";
const DAY = 86_400_000;
const SUBMIT: ExternalCommandMethod = "external.sessions.submit";

function uuids() {
  let next = 0;
  return () => `00000000-0000-4000-8000-${String(++next).padStart(12, "0")}`;
}

function storeOn(storage: MemoryStorage, clock = { now: 1_700_000_000_000 }) {
  const store = new ExternalCommandRetryStore({ storage, now: () => clock.now, uuid: uuids() });
  return { store, clock };
}

function stored(storage: MemoryStorage) {
  return storage.json(EXTERNAL_COMMAND_RETRIES_KEY) as { salt: string; commands: Array<Record<string, unknown>> } | undefined;
}

function entry(index: number, updatedAt: number) {
  return {
    version: 1,
    method: SUBMIT,
    resourceId: `session-${index}`,
    fingerprint: "ab".repeat(32),
    commandId: `00000000-0000-4000-a000-${String(index).padStart(12, "0")}`,
    updatedAt,
  };
}

describe("ExternalCommandRetryStore", () => {
  it("answers the same id for the same command, across a restart, and a new one after settling", () => {
    const storage = new MemoryStorage();
    const { store, clock } = storeOn(storage);
    const first = store.begin(SUBMIT, "session-1", "hello");
    expect(store.begin(SUBMIT, "session-1", "hello")).toBe(first);
    expect(store.begin(SUBMIT, "session-1", "hello again")).not.toBe(first);
    expect(store.begin("external.sessions.steer", "session-1", "hello")).not.toBe(first);
    expect(storeOn(storage, clock).store.begin(SUBMIT, "session-1", "hello")).toBe(first);
    store.settle(first);
    expect(store.begin(SUBMIT, "session-1", "hello")).not.toBe(first);
  });

  it("stores a salted SHA-256 fingerprint and never the payload", () => {
    const storage = new MemoryStorage();
    const { store } = storeOn(storage);
    store.begin(SUBMIT, "session-1", "a secret payload");
    const text = storage.values.get(EXTERNAL_COMMAND_RETRIES_KEY)!;
    expect(text).not.toContain("secret");
    const record = stored(storage)!;
    const expected = createHash("sha256")
      .update([record.salt, SUBMIT, "session-1", "a secret payload"].join("\u0000"))
      .digest("hex");
    expect(record.commands[0]).toEqual({
      version: 1,
      method: SUBMIT,
      resourceId: "session-1",
      fingerprint: expected,
      commandId: "00000000-0000-4000-8000-000000000002",
      updatedAt: 1_700_000_000_000,
    });
  });

  it("prunes an entry 24 hours and 1 ms old but keeps one of exactly 24 hours", () => {
    const storage = new MemoryStorage();
    const now = 1_700_000_000_000;
    storage.setItem(
      EXTERNAL_COMMAND_RETRIES_KEY,
      JSON.stringify({ version: 1, salt: SALT, commands: [entry(1, now - DAY - 1), entry(2, now - DAY)] }),
    );
    const { store } = storeOn(storage, { now });
    store.persist();
    expect(stored(storage)!.commands.map((command) => command.resourceId)).toEqual(["session-2"]);
  });

  it("keeps the newest 32 commands", () => {
    const storage = new MemoryStorage();
    const { store, clock } = storeOn(storage);
    for (let i = 0; i < 40; i += 1) {
      clock.now += 1;
      store.begin(SUBMIT, `session-${i}`, "x");
    }
    const kept = stored(storage)!.commands.map((command) => command.resourceId);
    expect(kept).toHaveLength(32);
    expect(kept[0]).toBe("session-8");
    expect(kept.at(-1)).toBe("session-39");
  });

  it("removes the record once nothing is left", () => {
    const storage = new MemoryStorage();
    const { store } = storeOn(storage);
    const id = store.begin(SUBMIT, "session-1", "x");
    store.settle("");
    store.settle(id);
    expect(storage.values.has(EXTERNAL_COMMAND_RETRIES_KEY)).toBe(false);
  });

  const valid = { version: 1, salt: SALT, commands: [entry(1, 1_700_000_000_000)] };
  it.each([
    ["text that does not parse", "{"],
    ["a record over 32,768 code units", JSON.stringify({ ...valid, padding: "x".repeat(32_768) })],
    ["another version", JSON.stringify({ ...valid, version: 2 })],
    ["a salt that is no UUID", JSON.stringify({ ...valid, salt: "not-a-uuid" })],
    ["a UUID of variant c", JSON.stringify({ ...valid, salt: "3f2b8c1e-9d4a-4b7e-cf10-2a3b4c5d6e7f" })],
    ["33 commands", JSON.stringify({ ...valid, commands: Array.from({ length: 33 }, (_, i) => entry(i, 1_700_000_000_000)) })],
    ["an unknown method", JSON.stringify({ ...valid, commands: [{ ...entry(1, 1), method: "session.send" }] })],
    ["an upper-case fingerprint", JSON.stringify({ ...valid, commands: [{ ...entry(1, 1), fingerprint: "AB".repeat(32) }] })],
    ["an empty resource", JSON.stringify({ ...valid, commands: [{ ...entry(1, 1), resourceId: "" }] })],
    ["a negative time", JSON.stringify({ ...valid, commands: [{ ...entry(1, 1), updatedAt: -1 }] })],
  ])("reads %s as no record", (_name, text) => {
    const storage = new MemoryStorage();
    storage.setItem(EXTERNAL_COMMAND_RETRIES_KEY, text);
    const { store } = storeOn(storage);
    expect(store.read()).toBeNull();
    expect(store.begin(SUBMIT, "session-1", "x")).toBe("00000000-0000-4000-8000-000000000002");
  });

  it("accepts an upper-case salt and works without storage or with failing writes", () => {
    const storage = new MemoryStorage();
    storage.setItem(EXTERNAL_COMMAND_RETRIES_KEY, JSON.stringify({ ...valid, salt: SALT.toUpperCase() }));
    expect(storeOn(storage).store.read()?.salt).toBe(SALT.toUpperCase());
    const none = new ExternalCommandRetryStore({ storage: null, uuid: uuids() });
    expect(none.begin(SUBMIT, "session-1", "x")).toBe(none.begin(SUBMIT, "session-1", "x"));
    storage.failWrites = true;
    expect(() => storeOn(storage).store.begin(SUBMIT, "session-2", "x")).not.toThrow();
  });
});
