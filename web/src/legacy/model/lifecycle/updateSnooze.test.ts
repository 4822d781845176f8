import { describe, expect, it } from "vitest";
import { MemoryStorage } from "../../engine/testing/memoryStorage";
import { isUpdateSnoozed, SNOOZE_KEY, SNOOZE_MS, snoozeUpdate } from "./updateSnooze";

describe("the update snooze record", () => {
  it("keeps one version quiet for a day and no other", () => {
    const storage = new MemoryStorage();
    snoozeUpdate(storage, "1.3.0", 1000);
    expect(JSON.parse(storage.getItem(SNOOZE_KEY)!)).toEqual({ version: "1.3.0", until: 1000 + SNOOZE_MS });
    expect(isUpdateSnoozed(storage, "1.3.0", 1000 + SNOOZE_MS - 1)).toBe(true);
    expect(isUpdateSnoozed(storage, "1.3.0", 1000 + SNOOZE_MS)).toBe(false);
    expect(isUpdateSnoozed(storage, "1.4.0", 1000)).toBe(false);
  });

  it.each(["not json", "null", '{"version":"1.3.0","until":"tomorrow"}', "[]"])("reads %j as no snooze", (text) => {
    const storage = new MemoryStorage();
    storage.setItem(SNOOZE_KEY, text);
    expect(isUpdateSnoozed(storage, "1.3.0", 0)).toBe(false);
  });
});
