import { describe, expect, it } from "vitest";
import { parseScheduleText } from "../../../ui/schedulePhrase/parseScheduleText";
import { canSend, decideSubmit, draftWithAttachment, primaryButton, type ComposerFacts, type SubmitContext } from "./composerRules";

const ready: ComposerFacts = {
  loaded: true,
  agentActive: true,
  hasConnection: true,
  runtimeBlocked: false,
  questionPending: false,
  draft: "hello",
  sending: false,
  runtimeChanging: false,
  running: false,
  pendingUnknown: false,
  connected: true,
};

describe("canSend", () => {
  it.each<[string, Partial<ComposerFacts>, boolean]>([
    ["everything ready", {}, true],
    ["no Workspace loaded", { loaded: false }, false],
    ["an archived agent", { agentActive: false }, false],
    ["no connection", { hasConnection: false }, false],
    ["a blocked runtime", { runtimeBlocked: true }, false],
    ["a blocked runtime while a question waits", { runtimeBlocked: true, questionPending: true }, true],
    ["a draft of spaces", { draft: " \n\t " }, false],
    ["a send in flight", { sending: true }, false],
    ["a runtime change", { runtimeChanging: true }, false],
    ["a running conversation", { running: true }, false],
    ["an open outcome", { pendingUnknown: true }, false],
    ["a lost connection", { connected: false }, false],
  ])("%s: %s", (_name, change, expected) => {
    expect(canSend({ ...ready, ...change })).toBe(expected);
  });
});

describe("decideSubmit", () => {
  const context: SubmitContext = { asyncRequestId: null, schedulesSupported: true, colleagueSelected: true, readSchedule: (text: string) => parseScheduleText(text, "UTC") };
  const daily = "每天下午3点整理日报";

  it.each<[string, Partial<ComposerFacts>, Partial<SubmitContext>, string]>([
    ["a plain message", {}, {}, "send"],
    ["a daily cue to a colleague", { draft: daily }, {}, "schedule"],
    ["a daily cue to the main agent", { draft: daily }, { colleagueSelected: false }, "send"],
    ["a daily cue without schedule support", { draft: daily }, { schedulesSupported: false }, "send"],
    ["a daily cue as a question's answer", { draft: daily, questionPending: true }, {}, "answer"],
    ["an answer to a pending question", { questionPending: true }, {}, "answer"],
    ["/continue is sent for the model to read as a resume", { draft: "/continue" }, {}, "send"],
    ["a disabled send", { sending: true }, {}, "none"],
    ["an async question while running", { running: true }, { asyncRequestId: "q1" }, "answerAsync"],
    ["an async question with a blank draft", { running: true, draft: " " }, { asyncRequestId: "q1" }, "none"],
    ["an async question while disconnected", { running: true, connected: false }, { asyncRequestId: "q1" }, "none"],
  ])("%s", (_name, facts, change, kind) => {
    expect(decideSubmit({ ...ready, ...facts }, { ...context, ...change }).kind).toBe(kind);
  });

  it("hands the schedule reading over", () => {
    const submit = decideSubmit({ ...ready, draft: daily }, context);
    expect(submit).toMatchObject({ kind: "schedule", draft: { schedule: "0 15 * * *", task: daily } });
  });
});

describe("composer buttons and attachments", () => {
  it("shows stop while running, the check while an outcome is open, else send", () => {
    expect(primaryButton(true, true)).toBe("stop");
    expect(primaryButton(false, true)).toBe("verify");
    expect(primaryButton(false, false)).toBe("send");
  });

  it.each<[string, string, string, string | null]>([
    ["an empty draft", "", "/w/a.png", "\n/w/a.png\n"],
    ["trailing white space", "look at this  \n\n", "/w/a.png", "look at this\n/w/a.png\n"],
    ["a draft at the limit", "x".repeat(23_990), "/w/long-name.png", null],
    ["a draft just under", "x".repeat(23_990), "/w/a.png", `${"x".repeat(23_990)}\n/w/a.png\n`],
  ])("attaching to %s", (_name, draft, path, expected) => {
    expect(draftWithAttachment(draft, path)).toBe(expected);
  });
});
