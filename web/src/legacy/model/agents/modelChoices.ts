// The models a colleague may be set to, as `models.list` answers them.

export interface ModelEntry {
  readonly id: string;
  readonly available?: boolean;
  readonly effortLevels: readonly string[];
}

export interface ModelChoices {
  readonly entries: readonly ModelEntry[];
  readonly defaultModel?: string;
  readonly defaultReasoningEffort?: string;
}

const isRecord = (value: unknown): value is Record<string, unknown> => typeof value === "object" && value !== null && !Array.isArray(value);
const text = (value: unknown): string | undefined => (typeof value === "string" && value !== "" ? value : undefined);
const strings = (value: unknown): string[] => (Array.isArray(value) ? value.filter((entry): entry is string => typeof entry === "string") : []);

export function readModelChoices(answer: unknown): ModelChoices {
  if (!isRecord(answer)) return { entries: [] };
  const entries = (Array.isArray(answer.entries) ? answer.entries : [])
    .filter((entry): entry is Record<string, unknown> & { id: string } => isRecord(entry) && typeof entry.id === "string" && entry.id !== "")
    .map((entry) => ({ id: entry.id, ...(entry.available === false ? { available: false } : {}), effortLevels: strings(entry.effortLevels) }));
  const defaultModel = text(answer.defaultModel);
  const defaultReasoningEffort = text(answer.defaultReasoningEffort);
  return { entries, ...(defaultModel ? { defaultModel } : {}), ...(defaultReasoningEffort ? { defaultReasoningEffort } : {}) };
}
