import { describe, expect, it } from "vitest";
import { closedState, recheckDelay } from "./cardClock";
import type { ApprovalItem } from "../turns/transcriptItems";

const NOW = Date.parse("2026-01-01T00:00:00Z");
const item = (change: Partial<ApprovalItem>): ApprovalItem => ({ kind: "approval", approvalId: "a", question: "?", allowAlways: false, ...change });

describe("card clock", () => {
  it.each<[string, Partial<ApprovalItem>, string | undefined]>([
    ["no expiry", {}, undefined],
    ["a future expiry", { expiresAt: "2026-01-01T00:00:01Z" }, undefined],
    ["a past expiry", { expiresAt: "2025-12-31T23:59:59Z" }, "expired"],
    ["an unreadable expiry", { expiresAt: "soon" }, "expired"],
    ["an answer wins over expiry", { expiresAt: "2025-01-01T00:00:00Z", answered: "deny" }, "deny"],
  ])("%s → %s", (_name, change, closed) => {
    expect(closedState(item(change), NOW)).toBe(closed);
  });

  it("looks again one millisecond after the expiry", () => {
    expect(recheckDelay("2026-01-01T00:00:01Z", NOW)).toBe(1001);
    expect(recheckDelay(undefined, NOW)).toBeNull();
    expect(recheckDelay("2025-01-01T00:00:00Z", NOW)).toBeNull();
  });
});
