// Terminal output can arrive thousands of lines a second; it reaches the
// transcript in batches so the page is not re-rendered per line.
import type { Transcript } from "./transcriptItems";

export const OUTPUT_BATCH_MS = 80;

export interface OutputBatch {
  readonly text: string;
  readonly lines: number;
}

export class OutputBatches {
  private readonly batches = new Map<string, { text: string; lines: number; timer: ReturnType<typeof setTimeout> }>();

  constructor(private readonly onDue: (sessionId: string) => void) {}

  add(sessionId: string, line: string): void {
    const batch = this.batches.get(sessionId);
    if (batch) {
      batch.text += `\n${line}`;
      batch.lines += 1;
      return;
    }
    const timer = setTimeout(() => this.onDue(sessionId), OUTPUT_BATCH_MS);
    this.batches.set(sessionId, { text: line, lines: 1, timer });
  }

  take(sessionId: string): OutputBatch | null {
    const batch = this.batches.get(sessionId);
    if (!batch) return null;
    clearTimeout(batch.timer);
    this.batches.delete(sessionId);
    return { text: batch.text, lines: batch.lines };
  }

  clear(): void {
    for (const batch of this.batches.values()) clearTimeout(batch.timer);
    this.batches.clear();
  }
}

/** Joins a batch to a trailing output item, else adds one. */
export function appendOutput(items: Transcript, batch: OutputBatch): Transcript {
  const last = items[items.length - 1];
  if (last?.kind === "output") {
    return [...items.slice(0, -1), { kind: "output", text: `${last.text}\n${batch.text}`, lines: last.lines + batch.lines }];
  }
  return [...items, { kind: "output", text: batch.text, lines: batch.lines }];
}
