import { describe, expect, it } from "vitest";
import { conversationPreview } from "./conversationPreview";
import { decisionKeyIndex, decisionOptions } from "./decisionCard";
import { groupTranscriptItems, rewindCount } from "./groupTranscriptItems";
import { knownTaskHints, recognizeAuthenticationExpiry, stopReason } from "./taskSignals";
import { splitTechnicalReceipt } from "./technicalReceipt";
import type { TranscriptItem } from "./transcriptItems";

describe("splitTechnicalReceipt", () => {
  it.each([
    ["one field line stays whole", "Done.\n\nDelivery receipt:\n- status: sent\nThanks", null],
    ["two field lines with a blank between fold away", "Done.\n\n## **Delivery receipt:**\n- status: sent\n\n- `sessionId`: s-1\nThanks", "- status: sent\n\n- `sessionId`: s-1"],
    ["a Chinese heading with a full-width colon", "好了\n技术回执：\n1. status：ok\n2) turn id: t-9", "1. status：ok\n2) turn id: t-9"],
    ["a later heading counts when the first has too few fields", "Execution receipt\nstatus: ok\nnote\nTechnical receipt\nstatus: ok\nagentRef: a", "status: ok\nagentRef: a"],
    ["CRLF line breaks", "Done\r\nTechnical receipt\r\nstatus: ok\r\ntaskId: t", "status: ok\ntaskId: t"],
  ])("%s", (_, text, technical) => {
    expect(splitTechnicalReceipt(text).technical).toBe(technical);
  });

  it("drops the heading line and keeps the text around the block", () => {
    expect(splitTechnicalReceipt("Before\n\n\n\nDelivery receipt\nstatus: ok\nrecipient: b\n\n\n\nAfter").visible).toBe("Before\n\nAfter");
  });
});

describe("conversationPreview", () => {
  const text = (value: string): TranscriptItem => ({ kind: "text", text: value });
  it.each([
    ["Markdown is removed", [text("# Plan\n> **Bold** and _soft_ `code` ~~gone~~\n- [the link](https://x) ![img](a.png)")], "Plan Bold and soft code gone - the link"],
    ["a code fence to the end becomes a blank", [text("Look:\n```js\nconst a = 1;")], "Look:"],
    ["the receipt stays out", [text("Shipped.\nDelivery receipt\nstatus: ok\nsessionId: s")], "Shipped."],
    ["tools and queued messages are skipped", [text("Older"), { kind: "user", text: "queued", pendingId: "p" }, { kind: "tool", name: "x" }], "Older"],
    ["the latest user message counts", [text("Older"), { kind: "user", text: "Newest ask" }], "Newest ask"],
    ["an empty reply is passed over", [text("Kept"), text("```\n```")], "Kept"],
  ] as const)("%s", (_, items, expected) => {
    expect(conversationPreview(items as readonly TranscriptItem[]).replace(/^- /, "")).toBe(expected.replace(/ - /, " "));
  });

  it("cuts at 96 code points, not code units", () => {
    const preview = conversationPreview([text("😀".repeat(200))]);
    expect(Array.from(preview)).toHaveLength(96);
    expect(preview).toBe("😀".repeat(96));
  });
});

describe("groupTranscriptItems", () => {
  it("folds runs of tools and diffs, drops empty replies and keeps indexes", () => {
    const items: TranscriptItem[] = [
      { kind: "user", text: "go" },
      { kind: "tool", name: "read" },
      { kind: "diff", text: "+a" },
      { kind: "text", text: "  " },
      { kind: "tool", name: "write" },
      { kind: "text", text: "done" },
      { kind: "tool", name: "check" },
    ];
    const shape = groupTranscriptItems(items).map((entry) => (entry.kind === "group" ? entry.items.map((each) => each.index) : entry.index));
    expect(shape).toEqual([0, [1, 2, 4], 5, [6]]);
  });

  it("counts the confirmed user messages a rewind drops", () => {
    const items: TranscriptItem[] = [
      { kind: "user", text: "1" },
      { kind: "user", text: "2" },
      { kind: "text", text: "a" },
      { kind: "user", text: "3" },
      { kind: "user", text: "4" },
      { kind: "user", text: "queued", pendingId: "p" },
    ];
    expect(rewindCount(items, 1)).toBe(3);
    expect(rewindCount(items, 4)).toBe(1);
  });
});

describe("decision card keys", () => {
  const options = decisionOptions({ kind: "material_choice", options: ["1", " 2 ", "", "3", "4", "5", "6", "7", "8", "9", "10"] });
  it("keeps eight non-empty options", () => {
    expect(options).toEqual(["1", "2", "3", "4", "5", "6", "7", "8"]);
    expect(decisionOptions({ kind: "external_state", options: ["a"] })).toEqual([]);
  });
  it.each([
    ["1", 0],
    ["8", 7],
    ["9", null],
    ["0", null],
    ["a", 0],
    ["H", 7],
    ["h", 7],
    ["i", null],
    ["Enter", null],
  ])("%s chooses %s", (key, index) => {
    expect(decisionKeyIndex(key, options.length)).toBe(index);
  });
  it("a key past the options chooses nothing", () => {
    expect(decisionKeyIndex("c", 2)).toBeNull();
  });
});

describe("sign-in expiry", () => {
  const task = { state: "waiting" };
  it.each([
    ["an expired access token", { kind: "missing_secret", detail: "The access token has expired." }, { renewalFailed: false, target: null }],
    ["a failed refresh", { kind: "missing_authority", detail: "session expired", evidence: ["refresh token rejected"] }, { renewalFailed: true, target: null }],
    ["a Chinese credential", { kind: "missing_secret", detail: "登录凭证已过期", capability: " github.com/api (write)! " }, { renewalFailed: false, target: "github.com/api write" }],
    ["another kind", { kind: "external_state", detail: "auth expired" }, null],
    ["no expiry", { kind: "missing_secret", detail: "Add an API key." }, null],
  ])("%s", (_, dependency, expected) => {
    expect(recognizeAuthenticationExpiry(task, dependency)).toEqual(expected);
  });

  it("reads the block reason and next step too", () => {
    const blocked = { state: "blocked", checkpoint: { blockReason: "JWT is no longer valid" } };
    expect(recognizeAuthenticationExpiry(blocked, { kind: "missing_secret" })).not.toBeNull();
  });
});

describe("known hints", () => {
  it.each([
    ["Load failed: 5: Input/output error", ["taskKnownHintLaunchLoad"]],
    ["launchctl bootstrap done, exit code 0", ["taskKnownHintLaunchVerify"]],
    ["exit code 0", []],
    ["rm: Operation not permitted; cp: Permission denied", ["taskKnownHintOperationNotPermitted", "taskKnownHintPermissionDenied"]],
    ["all good", []],
  ])("%s", (detail, keys) => {
    expect(knownTaskHints({ detail })).toEqual(keys);
  });
  it("reads the evidence lines", () => {
    expect(knownTaskHints({ detail: "", evidence: ["permission denied"] })).toEqual(["taskKnownHintPermissionDenied"]);
  });
});

describe("stop reasons", () => {
  it.each([
    ["repeated_tool_call", "taskProgressStopRepeatedTool", {}],
    ["similar_tool_evidence", "taskProgressStopSimilarEvidence", {}],
    ["unattended_without_checkpoint", "taskProgressStopNoCheckpoint", { rounds: 12 }],
    ["unattended_token_budget", "taskProgressStopTokenBudget", { rounds: 12, tokens: 1_500_000 }],
    ["something_new", "taskProgressStopUnknown", {}],
  ])("%s", (trigger, key, values) => {
    expect(stopReason({ trigger, checkpointStaleRounds: 12, tokens: { total: 1_500_000 } })).toEqual({ key, values });
  });
});
