import { describe, expect, it } from "vitest";
import { claimRecheckDelay, deskTimeText, MAX_TIMER_MS, organizationInitials } from "./deskFormat";
import { task } from "./deskTestData";

describe("organization initials", () => {
  it.each([
    ["Acme Production", "AP"],
    ["  Northwind   Research Labs ", "NL"],
    ["globex", "GL"],
    ["星海科技", "星海"],
    ["   ", "T"],
    ["", "T"],
  ])("%j gives %j", (label, expected) => {
    expect(organizationInitials(label)).toBe(expected);
  });
});

describe("time texts", () => {
  const moment = Date.UTC(2026, 2, 4, 9, 5);
  it.each([0, -5, Number.NaN, Number.POSITIVE_INFINITY, "1", undefined])("shows a dash for %j", (value) => {
    expect(deskTimeText(value, "en")).toBe("—");
  });

  it("shows month, day, hour and minute in either language", () => {
    expect(deskTimeText(moment, "en")).toMatch(/^Mar 4, \d\d:05( [AP]M)?$/);
    expect(deskTimeText(moment, "zh")).toMatch(/^3月4日 \d\d:05$/);
  });
});

describe("the clock re-read at a claim's expiry", () => {
  const claim = (claimExpiresAt: number) => task({ state: "claimed", claimedSessionId: "s", claimExpiresAt });
  it.each([
    ["50 ms after a coming expiry", claim(10_000), 9_000, 1_050],
    ["capped far ahead", claim(9_000_000_000_000), 0, MAX_TIMER_MS],
    ["not for a lapsed claim", claim(10_000), 10_000, null],
    ["not without a session", task({ state: "claimed", claimExpiresAt: 10_000 }), 0, null],
    ["not without a task", undefined, 0, null],
  ])("%s", (_name, given, now, expected) => {
    expect(claimRecheckDelay(given, now)).toBe(expected);
  });
});
