import { describe, expect, it } from "vitest";
import type { QuestionRequest } from "../cards/delegatedRequests";
import type { Registry, RegistryEntry } from "../cards/interactionRegistry";
import { anyOpen, earliestExpiry, questionsOfSession, terminalDockMode } from "./sessionQuestions";

const NOW = Date.parse("2030-01-01T00:00:00Z");
const LATER = "2030-01-01T00:10:00Z";
const SOONER = "2030-01-01T00:05:00Z";
const PAST = "2029-12-31T23:59:00Z";

function entry(id: string, sessionId: string, extra: Partial<QuestionRequest> = {}, outcome?: RegistryEntry<QuestionRequest>["outcome"]): [string, RegistryEntry<QuestionRequest>] {
  const request: QuestionRequest = { questionId: id, sessionId, turnId: "t", expiresAt: LATER, questions: [{ id: "q", question: "?" }], ...extra };
  return [id, { request, sessionId, turnId: "t", ...(outcome ? { outcome } : {}) }];
}

const registry: Registry<QuestionRequest> = new Map([
  entry("own", "s1"),
  entry("sooner", "s1", { expiresAt: SOONER }),
  entry("answered", "s1", { expiresAt: "2030-01-01T00:01:00Z" }, "answered"),
  entry("expired", "s1", { expiresAt: PAST }),
  entry("for-conversation", "s1", { parentSessionId: "c1" }),
  entry("other-session", "s2"),
  ["stub", { request: null, sessionId: "s1", turnId: "t", outcome: "timed_out" }],
]);

describe("a coding session's own questions", () => {
  it("are those it asked itself, closed ones included, never a conversation's or a stub", () => {
    expect(questionsOfSession(registry, "s1").map((each) => each.request.questionId)).toEqual(["own", "sooner", "answered", "expired"]);
  });

  it.each([
    ["open ones present", ["own", "answered"], true],
    ["only answered or expired", ["answered", "expired"], false],
    ["none", [], false],
  ])("count as open: %s", (_name, ids, open) => {
    const picked = questionsOfSession(registry, "s1").filter((each) => ids.includes(each.request.questionId));
    expect(anyOpen(picked, NOW)).toBe(open);
  });

  it("look again at the earliest expiry of an open question only", () => {
    expect(earliestExpiry(questionsOfSession(registry, "s1"), NOW)).toBe(SOONER);
    expect(earliestExpiry(questionsOfSession(registry, "s2"), Date.parse(LATER) + 1)).toBeUndefined();
  });

  it.each([
    ["maximized", false, "maximized"],
    ["maximized", true, "docked"],
    ["docked", false, "docked"],
    ["docked", true, "docked"],
  ] as const)("dock chosen %s with a question open %s shows %s", (chosen, open, shown) => {
    expect(terminalDockMode(chosen, open)).toBe(shown);
  });
});
