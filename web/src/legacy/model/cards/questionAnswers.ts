// Turns what the user picked and typed on a question card into the answers
// the engine receives.
import { utf8Length, type Question } from "./delegatedRequests";

export interface AnswerState {
  readonly selected: readonly string[];
  readonly custom: string;
  readonly useCustom: boolean;
}

export const EMPTY_ANSWER: AnswerState = { selected: [], custom: "", useCustom: false };

const MAX_ANSWERS = 32;
const MAX_ANSWER_LENGTH = 4_000;
const MAX_TOTAL_BYTES = 32 * 1024;

export type BuiltAnswers =
  | { readonly ok: true; readonly answers: Readonly<Record<string, { answers: string[] }>> }
  | { readonly ok: false; readonly error: "invalid" | "limit" };

export function chooseOption(question: Question, state: AnswerState, label: string): AnswerState {
  if (!question.multiSelect) return { ...state, selected: [label], useCustom: false };
  const selected = state.selected.includes(label)
    ? state.selected.filter((each) => each !== label)
    : [...state.selected, label];
  return { ...state, selected };
}

export function toggleOwnAnswer(question: Question, state: AnswerState): AnswerState {
  return { ...state, useCustom: !state.useCustom, selected: question.multiSelect ? state.selected : [] };
}

export function buildAnswers(questions: readonly Question[], states: ReadonlyMap<string, AnswerState>): BuiltAnswers {
  const answers: Record<string, { answers: string[] }> = Object.create(null) as Record<string, { answers: string[] }>;
  for (const question of questions) {
    const state = states.get(question.id) ?? EMPTY_ANSWER;
    const options = question.options ?? [];
    const labels = new Set(options.map((option) => option.label));
    if (state.selected.some((label) => !labels.has(label))) return { ok: false, error: "invalid" };
    const picked = [...state.selected];
    if (state.useCustom || options.length === 0) {
      if (options.length > 0 && !question.isOther) return { ok: false, error: "invalid" };
      const text = state.custom.trim();
      if (text.length === 0) return { ok: false, error: "invalid" };
      picked.push(text);
    }
    if (picked.length > MAX_ANSWERS || picked.some((each) => each.length > MAX_ANSWER_LENGTH)) {
      return { ok: false, error: "limit" };
    }
    const unique = [...new Set(picked)];
    if (unique.length === 0 || (!question.multiSelect && unique.length > 1)) return { ok: false, error: "invalid" };
    answers[question.id] = { answers: unique };
  }
  if (utf8Length(JSON.stringify(answers)) > MAX_TOTAL_BYTES) return { ok: false, error: "limit" };
  return { ok: true, answers };
}
