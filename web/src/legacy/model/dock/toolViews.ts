// What the dock's tool views show, read from the tab and the conversation.
import type { TaskState } from "../transcript/taskState";
import type { TranscriptItem } from "../transcript/transcriptItems";

const MAX_REVIEW_LINES = 12_000;
const MAX_TERMINAL_ENTRIES = 80;

export type ReviewLineKind = "file" | "add" | "remove" | "hunk" | "context";

export function reviewLines(diff: string | undefined): { kind: ReviewLineKind; text: string }[] {
  if (!diff) return [];
  return diff
    .split("\n")
    .slice(0, MAX_REVIEW_LINES)
    .map((text) => {
      if (text.startsWith("+++") || text.startsWith("---")) return { kind: "file", text };
      if (text.startsWith("@@")) return { kind: "hunk", text };
      if (text.startsWith("+")) return { kind: "add", text };
      if (text.startsWith("-")) return { kind: "remove", text };
      return { kind: "context", text };
    });
}

/** The task's evidence: the tools it ran and Tavo's notices, the latest last. */
export function terminalEntries(items: readonly TranscriptItem[]): { label: string; body: string }[] {
  const entries = items.flatMap((item) => {
    if (item.kind === "tool") return [{ label: `$ ${item.name}`, body: item.preview || "…" }];
    if (item.kind === "notice") return [{ label: "tavo", body: item.text || "…" }];
    return [];
  });
  return entries.slice(-MAX_TERMINAL_ENTRIES);
}

export function terminalRunning(task: TaskState | null | undefined): boolean {
  return task?.state === "running" || task?.state === "waiting";
}

/** The browser tool's address field shows no scheme; a bare host gets plain http. */
export const browserAddress = (text: string): string => (/^https?:\/\//i.test(text.trim()) ? text.trim() : `http://${text.trim()}`);
