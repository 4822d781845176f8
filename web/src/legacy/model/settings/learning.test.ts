import { describe, expect, it } from "vitest";
import { actionsFor, latestEvidence, readLedger, recordIndex, recordsOf, tabCount, type LearningLedger } from "./learning";

const record = (id: string, status: string, scope: string, extra: Record<string, unknown> = {}) => ({ id, status, scope, kind: "workflow", revision: 1, stability: "stable", ...extra });

function ledger(submitAvailable = true): LearningLedger {
  return readLedger({
    learnings: [
      record("p", "pending", "personal"),
      record("s", "submitted", "personal"),
      record("a", "approved", "project"),
      record("r", "rejected", "personal"),
      record("v", "revoked", "project"),
      record("o", "pending", "organization"),
      record("t", "pending", "organization", { stability: "tentative" }),
      record("os", "submitted", "organization"),
    ],
    summary: { total: 8, approved: 5, stable: 7, pending: 3 },
    organization: { active: true, syncAvailable: true, submitAvailable },
  });
}

describe("the learning ledger", () => {
  it.each([
    ["review", ["p", "s", "o", "t", "os"], 5],
    // "In force" counts what the engine summarised.
    ["active", ["a"], 5],
    ["organization", ["o", "t", "os"], 3],
    ["history", ["r", "v"], 2],
  ] as const)("the %s tab lists %j and counts %d", (tab, ids, count) => {
    expect(recordsOf(ledger(), tab).map((entry) => entry.id)).toEqual(ids);
    expect(tabCount(ledger(), tab)).toBe(count);
  });

  it.each([
    [7, "R07"],
    [123, "R123"],
  ])("revision %d is indexed %s", (revision, index) => {
    expect(recordIndex(readLedger({ learnings: [record("x", "pending", "personal", { revision })] }).learnings[0]!)).toBe(index);
  });

  it.each([
    ["p", true, [["approve", true], ["reject", true]], false],
    ["s", true, [], false],
    ["a", true, [["revoke", true]], false],
    ["r", true, [], false],
    ["o", true, [["submit", true]], false],
    ["o", false, [["submit", false]], false],
    ["t", true, [["submit", false]], false],
    ["os", true, [], true],
  ] as const)("record %s (submitting available: %s) offers %j", (id, available, actions, badge) => {
    const all = ledger(available);
    const found = all.learnings.find((entry) => entry.id === id)!;
    const offered = actionsFor(found, all);
    expect(offered.actions.map((entry) => [entry.action, entry.enabled])).toEqual(actions);
    expect(offered.submittedBadge).toBe(badge);
  });

  it("shows the last three evidence items, newest first", () => {
    const evidence = [1, 2, 3, 4, 5].map((n) => ({ id: `e${n}`, summary: `item ${n}`, source: "task", observedAt: "" }));
    const [entry] = readLedger({ learnings: [record("x", "pending", "personal", { evidence })] }).learnings;
    expect(entry!.evidence).toHaveLength(5);
    expect(latestEvidence(entry!).map((item) => item.id)).toEqual(["e5", "e4", "e3"]);
  });
});
