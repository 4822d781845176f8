import { describe, expect, it, vi } from "vitest";
import { LearningStore, type LearningClient } from "./LearningStore";

const LEDGER = {
  learnings: [{ id: "l1", status: "pending", scope: "personal", kind: "workflow", revision: 3, stability: "stable" }],
  summary: { total: 1, approved: 0, stable: 1, pending: 1 },
  organization: { active: true, syncAvailable: true, submitAvailable: true },
};

function storeWith(client: Partial<LearningClient>) {
  const full: LearningClient = {
    listLearnings: vi.fn(async () => LEDGER),
    reviewLearning: vi.fn(async () => ({})),
    submitOrganizationLearning: vi.fn(async () => ({})),
    syncOrganizationLearnings: vi.fn(async () => ({ version: 4, learnings: [{}, {}] })),
    ...client,
  };
  return { store: new LearningStore(full, "/work"), client: full };
}

describe("the learning page", () => {
  it.each([
    ["an old engine", async () => null, "old-engine"],
    ["a ledger", async () => LEDGER, "ledger"],
  ])("reads %s", async (_name, listLearnings, kind) => {
    const { store } = storeWith({ listLearnings });
    await store.load();
    const ledger = store.getSnapshot().ledger;
    expect(ledger === "old-engine" ? "old-engine" : ledger ? "ledger" : null).toBe(kind);
  });

  it("reviews with the record's revision, reloads and keeps the ledger when refused", async () => {
    const reviewLearning = vi.fn().mockResolvedValueOnce({}).mockRejectedValueOnce(new Error("learning record changed; refresh and review again"));
    const { store, client } = storeWith({ reviewLearning });
    await store.load();
    const ledger = store.getSnapshot().ledger;
    if (!ledger || ledger === "old-engine") throw new Error("no ledger");
    await store.review(ledger.learnings[0]!, "approve");
    expect(reviewLearning).toHaveBeenCalledWith("l1", "approve", 3, "/work");
    expect(client.listLearnings).toHaveBeenCalledTimes(2);
    expect(store.getSnapshot()).toMatchObject({ busy: null, notice: { tone: "success", titleKey: "reviewSaved" } });

    await store.review(ledger.learnings[0]!, "reject");
    expect(store.getSnapshot()).toMatchObject({ busy: null, notice: { tone: "error", title: "learning record changed; refresh and review again" } });
    expect(store.getSnapshot().ledger).not.toBeNull();
  });

  it("tells the synchronised version and count", async () => {
    const { store } = storeWith({});
    await store.load();
    await store.sync();
    expect(store.getSnapshot().notice).toEqual({ tone: "success", titleKey: "syncSaved", detail: "v4 · 2" });
  });
});
