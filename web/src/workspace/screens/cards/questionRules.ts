// What the question cards show: the options less the "other" entries, the
// question's text (a known Core text in the interface language), its saved
// step, and why answering is blocked.

import { useEffect, useState } from "react";
import { loadCatalogue, lookupMessage } from "../../../i18n/catalogues";
import type { Translate } from "../../../i18n/translator";

export const QUESTION_REASONS = [
  "lookup_missing",
  "lookup_ambiguous",
  "tool_problem",
  "budget_warning",
  "runaway_guard",
  "explicit",
] as const;
export type QuestionReason = (typeof QUESTION_REASONS)[number];

export interface BlockingQuestion {
  readonly id: string;
  readonly question: string;
  readonly options: readonly string[];
  readonly reason: QuestionReason | null;
  readonly header?: string;
  readonly intent?: string;
  readonly step?: string;
  readonly messageKey?: string;
}

const CHINESE = ["zh-Hans", "zh-Hant"] as const;

// The texts of both Chinese catalogues are recognised whatever the interface
// language, so the cards load them once; until then the fixed texts serve.
export function useQuestionLanguages(): void {
  const [, setLoaded] = useState(false);
  useEffect(() => {
    let live = true;
    void Promise.all(CHINESE.map((tag) => loadCatalogue("ws", tag))).then(
      () => live && setLoaded(true),
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, []);
}

function otherTexts(): Set<string> {
  return new Set([
    "Other (type an answer)",
    "其它（输入）",
    "其它（輸入）",
    ...CHINESE.map((language) => lookupMessage(language, "ws.question.otherInput")),
  ]);
}

export function shownOptions(options: unknown): string[] {
  if (!Array.isArray(options)) return [];
  const others = otherTexts();
  return options.filter((option): option is string => typeof option === "string" && !others.has(option.trim()));
}

const optionalText = (value: unknown) => (typeof value === "string" ? value : undefined);

export function readBlockingQuestion(value: unknown): BlockingQuestion | null {
  if (typeof value !== "object" || value === null) return null;
  const q = value as Record<string, unknown>;
  if (typeof q.id !== "string" || q.id === "") return null;
  const reason = (QUESTION_REASONS as readonly unknown[]).includes(q.reason) ? (q.reason as QuestionReason) : null;
  const fields = { header: optionalText(q.header), intent: optionalText(q.intent), step: optionalText(q.step), messageKey: optionalText(q.messageKey) };
  return {
    id: q.id,
    question: typeof q.question === "string" ? q.question : "",
    options: shownOptions(q.options),
    reason,
    ...Object.fromEntries(Object.entries(fields).filter(([, text]) => text !== undefined)),
  };
}

// Texts the Core may send for a reason that predate its message keys.
const BUILT_IN_TEXTS: Readonly<Record<QuestionReason, readonly string[]>> = {
  lookup_missing: [
    "Two lookups did not identify the target. Which colleague or item do you mean? Please provide its name, former name or location.",
    "两次查找仍未确认目标。你指的是哪位同事或哪项内容？请补充名字、原名或位置。",
  ],
  lookup_ambiguous: ["Several evidenced matches remain. Which one do you mean?", "找到了多个可能的对象。你指的是哪一个？"],
  tool_problem: [
    "This step failed twice. Progress is saved. What should be corrected or clarified before continuing?",
    "当前步骤连续遇到问题，进度已保留。你希望先处理哪个卡点，或补充什么信息？",
  ],
  budget_warning: [
    "This task is near its budget limit. Continue from the saved point within the original remaining allowance? Your answer will not reset the budget.",
    "本次任务快到预算上限，已保留当前位置。是否在原剩余额度内继续？回答不会重置预算。",
  ],
  runaway_guard: [
    "Execution reached the runaway-loop safety checkpoint. Progress is saved. Check whether it is advancing, then choose Continue or Stop.",
    "连续执行已达到防死循环熔断点，进度已保留。请检查是否仍在推进，再选择继续或停止。",
  ],
  explicit: ["Please provide the information needed to continue this step.", "请补充继续当前步骤所需的信息。"],
};

function knownTexts(reason: QuestionReason): Set<string> {
  const key = `ws.question.template.${reason}`;
  return new Set([...BUILT_IN_TEXTS[reason], ...(["en", ...CHINESE] as const).map((language) => lookupMessage(language, key))]);
}

export function questionText(question: BlockingQuestion, t: Translate): string {
  const { reason } = question;
  if (reason && (question.messageKey === `core.question.${reason}` || knownTexts(reason).has(question.question.trim()))) {
    return t(`ws.question.template.${reason}`);
  }
  return question.question;
}

const STEPS: Readonly<Record<string, string>> = {
  "apply the retained user decision": "ws.question.step.applyDecision",
  "continue the original task with the retained answer": "ws.question.step.continueWithAnswer",
  "review the stalled strategy": "ws.question.step.reviewStrategy",
  "complete the accepted task": "ws.question.step.completeTask",
  "verify the accepted completion checks": "ws.question.step.verifyCompletion",
  "complete the current task step": "ws.question.step.completeStep",
};

// Only the known steps are shown; any other text of the Core stays hidden.
export function savedStepKey(step: string | undefined): string | null {
  return step === undefined ? null : (STEPS[step.trim()] ?? null);
}

export function questionStatusKey(question: BlockingQuestion): string {
  if (question.intent === "rename_target" && question.options.length > 0) return "ws.question.intent.rename_target";
  return `ws.question.reason.${question.reason ?? "explicit"}`;
}

export interface AsyncQuestion {
  readonly requestId: string;
  readonly header?: string;
  readonly question: string;
  readonly options: readonly string[];
}

export function openAsyncQuestions(interactions: readonly unknown[] | undefined): AsyncQuestion[] {
  return (interactions ?? []).flatMap((entry) => {
    const item = entry as Record<string, unknown>;
    if (item.kind !== "ask_user_question" || item.delivery !== "async" || typeof item.requestId !== "string") return [];
    const first = Array.isArray(item.questions) ? (item.questions[0] as Record<string, unknown> | undefined) : undefined;
    if (!first || typeof first.question !== "string") return [];
    const header = optionalText(first.header);
    return [{ requestId: item.requestId, question: first.question, options: shownOptions(first.options), ...(header ? { header } : {}) }];
  });
}
