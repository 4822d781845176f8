import { describe, expect, it } from "vitest";
import { EMPTY_TALK, type TalkState } from "../turns/talkState";
import type { TranscriptItem } from "../transcript/transcriptItems";
import { hasPendingInteraction } from "./pendingInteraction";

const NOW = Date.parse("2026-12-18T08:00:00Z");
const approval = (extra: Partial<Extract<TranscriptItem, { kind: "approval" }>>): TranscriptItem => ({ kind: "approval", approvalId: "a1", question: "?", allowAlways: false, ...extra });
const withItems = (items: TranscriptItem[]): TalkState => ({ ...EMPTY_TALK, transcripts: new Map([["s1", items]]) });
const question = (parentSessionId: string | undefined, expiresAt: string, outcome?: "answered"): TalkState => ({
  ...EMPTY_TALK,
  questions: new Map([["q1", { request: { sessionId: "child", turnId: "t", expiresAt, parentSessionId } as never, sessionId: "child", turnId: "t", outcome }]]),
});

describe("a pending interaction keeps the dock beside the conversation", () => {
  it.each([
    ["an open approval", withItems([approval({})]), true],
    ["an approval still in time", withItems([approval({ expiresAt: "2026-12-18T09:00:00Z" })]), true],
    ["an answered approval", withItems([approval({ answered: "allow" as never })]), false],
    ["an expired approval", withItems([approval({ expiresAt: "2026-12-18T07:00:00Z" })]), false],
    ["a delegated question for the conversation", question("s1", "2026-12-18T09:00:00Z"), true],
    ["a delegated question for another", question("s2", "2026-12-18T09:00:00Z"), false],
    ["an answered delegated question", question("s1", "2026-12-18T09:00:00Z", "answered"), false],
    ["an expired delegated question", question("s1", "2026-12-18T07:00:00Z"), false],
  ])("%s: %s", (_name, talk, pending) => {
    expect(hasPendingInteraction(talk, "s1", NOW)).toBe(pending);
  });
});
