import { describe, expect, it } from "vitest";
import type { DeskActor, DeskTask } from "./deskRecords";
import { allowedDeskTransitions, formReady, mayClaim, needsOwnerApproval, noteRequired, releaseFieldsAsked, releaseFieldsRequired, sessionOwnsTask, workflowSubmission } from "./deskRules";
import { member, owner, task } from "./deskTestData";

const NOW = 1_000_000;
const expired = task({ state: "claimed", claimedBy: member.id, claimedSessionId: "s1", claimExpiresAt: NOW, claimFence: 7 });
const live = (claimedBy: string) => task({ state: "claimed", claimedBy, claimedSessionId: "s1", claimExpiresAt: NOW + 1, claimFence: 7 });
const risky = task({ risk: "high" });

describe("who may claim", () => {
  it.each<[string, DeskTask, DeskActor | null, boolean]>([
    ["an open task", task(), member, true],
    ["without an actor", task(), null, false],
    ["an expired claim, also by its claimer", expired, member, true],
    ["a live claim", live("lin"), owner, false],
    ["high-risk work before approval", risky, owner, false],
    ["high-risk work once approved", task({ risk: "high", ackedBy: "ava" }), member, true],
    ["a task in review", task({ state: "review" }), owner, false],
  ])("%s", (_name, given, actor, expected) => {
    expect(mayClaim(given, actor, NOW)).toBe(expected);
  });

  it("asks an owner to approve high-risk work only until it is approved", () => {
    expect([needsOwnerApproval(risky), needsOwnerApproval(task({ risk: "high", ackedBy: "ava" })), needsOwnerApproval(task())]).toEqual([true, false, false]);
  });
});

describe("the targets offered", () => {
  it.each<[string, DeskTask, DeskActor | null, string[]]>([
    ["none without an actor", task({ createdBy: member.id }), null, []],
    ["none for an expired claim, even to its claimer", expired, member, []],
    ["none to a member who neither created nor claimed the task", task({ state: "review" }), member, []],
    ["none to a member while another session holds the claim", live("lin"), { ...member, id: "lin2" }, []],
    ["the claimer's full set from claimed", live(member.id), member, ["blocked", "waiting_user", "waiting_release", "waiting_verification", "review", "done", "cancelled"]],
    ["an owner's, less done, while another session holds the claim", live("lin"), owner, ["blocked", "waiting_user", "waiting_release", "waiting_verification", "review", "cancelled"]],
    ["less done for unapproved high-risk work", task({ state: "review", risk: "high", createdBy: member.id }), member, ["claimed", "cancelled"]],
    ["less done for reported problems in review", task({ state: "review", kind: "feedback", sourceCount: 2 }), owner, ["claimed", "cancelled"]],
    ["done for reported problems awaiting verification", task({ state: "waiting_verification", kind: "feedback", sourceCount: 2 }), owner, ["claimed", "done", "cancelled"]],
    ["only a cancel from open", task({ createdBy: member.id }), member, ["cancelled"]],
    ["reopening done work to owners", task({ state: "done" }), owner, ["open"]],
    ["nothing from done to its creator", task({ state: "cancelled", createdBy: member.id }), member, []],
  ])("%s", (_name, given, actor, expected) => {
    expect(allowedDeskTransitions(given, actor, NOW)).toEqual(expected);
  });

  it.each<[string, DeskTask, DeskActor | null, boolean]>([
    ["another session's live claim, to a member", live("lin"), member, true],
    ["another session's live claim, to an owner", live("lin"), owner, false],
    ["the actor's own claim", live(member.id), member, false],
    ["an expired claim", expired, { ...member, id: "x" }, false],
  ])("holds the dossier's form for %s: %s", (_name, given, actor, expected) => {
    expect(sessionOwnsTask(given, actor, NOW)).toBe(expected);
  });
});

describe("what a move needs", () => {
  it.each([
    ["blocked", true],
    ["waiting_user", true],
    ["cancelled", true],
    ["review", false],
    ["done", false],
  ])("a note for %s: %s", (target, expected) => {
    expect(noteRequired(target)).toBe(expected);
  });

  it.each<[string, DeskTask, string, boolean, boolean]>([
    ["awaiting verification", task(), "waiting_verification", true, true],
    ["done for a reported problem", task({ kind: "feedback", sourceCount: 1 }), "done", true, false],
    ["done for dispatched work", task(), "done", false, false],
    ["done for feedback without sources", task({ kind: "feedback" }), "done", false, false],
  ])("release fields %s", (_name, given, target, asked, required) => {
    expect([releaseFieldsAsked(given, target), releaseFieldsRequired(target)]).toEqual([asked, required]);
  });
});

describe("a submitted workflow form", () => {
  const form = (target: string, change: Partial<{ note: string; releaseVersion: string; verificationSteps: string }> = {}) => ({ target, note: "", releaseVersion: "", verificationSteps: "", ...change });
  const mine = live(member.id);
  const allowed = (given: DeskTask, actor: DeskActor) => allowedDeskTransitions(given, actor, NOW);

  it.each<[string, DeskTask, DeskActor, ReturnType<typeof form>, unknown]>([
    ["blocked without a note sends nothing", mine, member, form("blocked", { note: "  " }), null],
    ["a target not offered sends nothing", mine, member, form("open"), null],
    ["awaiting verification without steps sends nothing", mine, member, form("waiting_verification", { releaseVersion: "2.5" }), null],
    ["a cancel by the claimer carries the fence", mine, member, form("cancelled", { note: " Duplicate " }), { kind: "cancel", detail: "Duplicate", claimFence: 7 }],
    ["a cancel by an owner over another's claim carries none", live("lin"), owner, form("cancelled", { note: "Stale" }), { kind: "cancel", detail: "Stale" }],
    ["done by the claimer completes", mine, member, form("done", { note: "Shipped", releaseVersion: " 2.5 ", verificationSteps: "" }), { kind: "complete", detail: "Shipped", releaseVersion: "2.5", claimFence: 7 }],
    ["done by an owner who did not claim moves", task({ state: "review", claimedBy: "lin" }), owner, form("done"), { kind: "transition", state: "done" }],
    [
      "a move by the claimer with a note and release fields",
      mine,
      member,
      form("waiting_verification", { note: "Ready", releaseVersion: "2.5", verificationSteps: "Open it" }),
      { kind: "transition", state: "waiting_verification", note: "Ready", releaseVersion: "2.5", verificationSteps: "Open it", claimFence: 7 },
    ],
    ["a move without a claim session has no fence", task({ state: "blocked", claimedBy: member.id }), member, form("claimed"), { kind: "transition", state: "claimed" }],
  ])("%s", (_name, given, actor, submitted, expected) => {
    expect(workflowSubmission(given, actor, submitted, allowed(given, actor))).toEqual(expected);
    expect(formReady(submitted, allowed(given, actor))).toBe(expected !== null);
  });
});
