// @vitest-environment happy-dom
import { act } from "react";
import { afterEach, beforeAll, describe, expect, it } from "vitest";
import { loadCatalogues } from "../../../i18n/catalogues";
import { createTranslator } from "../../../i18n/translator";
import { renderDom, type Rendered } from "../../../testing/renderDom";
import type { Conversation } from "../../core/conversation";
import { AsyncQuestionCards } from "./AsyncQuestionCards";
import { QuestionCard } from "./QuestionCard";
import { openAsyncQuestions, questionText, readBlockingQuestion, savedStepKey, shownOptions } from "./questionRules";

const t = createTranslator("en");
let rendered: Rendered | null = null;

beforeAll(() => loadCatalogues("en", ["ws"]));
beforeAll(() => loadCatalogues("zh-Hans", ["ws"]));
beforeAll(() => loadCatalogues("zh-Hant", ["ws"]));
afterEach(async () => {
  await rendered?.unmount();
  rendered = null;
});

const question = (change: Record<string, unknown> = {}) =>
  readBlockingQuestion({ id: "q1", question: "Which date?", options: ["Friday", "Monday"], reason: "explicit", ...change })!;

const conversation = (change: Record<string, unknown> = {}) => ({ state: "blocked", history: [], ...change }) as unknown as Conversation;

describe("question rules", () => {
  it("drops every form of the 'other' option", () => {
    expect(shownOptions(["Friday", " Other (type an answer) ", "其它（输入）", "其它（輸入）", "其他（输入答案）", "其他（輸入答案）", 3])).toEqual(["Friday"]);
  });

  it.each([
    ["a Chinese built-in budget text", { reason: "budget_warning", question: "本次任务快到预算上限，已保留当前位置。是否在原剩余额度内继续？回答不会重置预算。" }, "This task is near its budget limit."],
    ["the message key of its reason", { reason: "tool_problem", question: "anything", messageKey: "core.question.tool_problem" }, "This step failed twice."],
    ["a key of another reason", { reason: "tool_problem", question: "Keep this", messageKey: "core.question.explicit" }, "Keep this"],
    ["free text", { reason: "explicit", question: "Which date?" }, "Which date?"],
  ])("shows %s as expected", (_name, change, expected) => {
    expect(questionText(question(change), t)).toContain(expected);
  });

  it.each([
    [" review the stalled strategy ", "ws.question.step.reviewStrategy"],
    ["do something else", null],
    [undefined, null],
  ])("saved step %s", (step, key) => {
    expect(savedStepKey(step)).toBe(key);
  });

  it("reads only open asynchronous questions, the first of each", () => {
    const open = openAsyncQuestions([
      { kind: "ask_user_question", delivery: "async", requestId: "r1", questions: [{ question: "A?", options: ["x", "Other (type an answer)"] }, { question: "B?" }] },
      { kind: "ask_user_question", delivery: "sync", requestId: "r2", questions: [{ question: "C?" }] },
    ]);
    expect(open).toEqual([{ requestId: "r1", question: "A?", options: ["x"] }]);
  });
});

describe("blocking question card", () => {
  async function show(q = question(), conv = conversation(), supported = true) {
    const answers: string[] = [];
    let typed = 0;
    rendered = await renderDom(
      <QuestionCard
        question={q}
        conversation={conv}
        disabled={false}
        supported={supported}
        onAnswer={(id, option) => answers.push(`${id}:${option}`)}
        onPause={() => {}}
        onRepair={() => {}}
        onTypeAnswer={() => (typed += 1)}
      />,
    );
    return { root: rendered.container, answers, typed: () => typed };
  }
  const options = (root: HTMLElement) => [...root.querySelectorAll(".cards-options button")] as HTMLButtonElement[];

  it("answers with an option's text and sends the composer focus for 'other'", async () => {
    const { root, answers, typed } = await show();
    expect(root.querySelector(".cards-state")!.textContent).toBe("Needs one answer");
    await act(async () => options(root)[1]!.click());
    await act(async () => options(root)[2]!.click());
    expect(answers).toEqual(["q1:Monday"]);
    expect(typed()).toBe(1);
    expect(root.textContent).toContain("Pick an option above, or type your answer in the box below.");
  });

  it("without options left shows no group and the free-text hint", async () => {
    const { root } = await show(question({ options: ["Other (type an answer)"] }));
    expect(root.querySelector(".cards-options")).toBeNull();
    expect(root.textContent).toContain("Type your answer directly in the box below.");
  });

  it.each([
    ["running", conversation({ state: "running" }), true, "Finishing the previous action."],
    ["unsupported", conversation(), false, ""],
    ["out of budget", conversation({ resumeAdmission: { allowed: false } }), true, "The original run budget is unavailable."],
    ["a broken connection", conversation({ resumeAdmission: { allowed: true, reason: "connection_auth_required" } }), true, "Repair connection"],
  ])("blocks answering while %s", async (_name, conv, supported, shown) => {
    const { root, answers } = await show(question(), conv, supported);
    expect(options(root).every((button) => button.disabled)).toBe(true);
    await act(async () => options(root)[0]!.click());
    expect(answers).toEqual([]);
    expect(root.textContent).toContain(shown);
  });

  it("asynchronous cards leave 'other' on only when one question is open", async () => {
    const one = [{ requestId: "r1", question: "A?", options: ["x"] }];
    rendered = await renderDom(<AsyncQuestionCards questions={[...one, { requestId: "r2", question: "B?", options: ["y"] }]} disabled={false} onAnswer={() => {}} onTypeAnswer={() => {}} />);
    const others = [...rendered.container.querySelectorAll("button")].filter((b) => b.textContent === "Other (type an answer)");
    expect(others.map((b) => (b as HTMLButtonElement).disabled)).toEqual([true, true]);
    expect(rendered.container.textContent).not.toContain("You can also type the answer in the chat box below.");
  });
});
