// A long message is parsed in the background (see backgroundParser), and
// each piece is read and sanitised on the page as it arrives, in short
// tasks, so the window keeps answering. The message shows once it is
// complete.

import { parseInBackground } from "./backgroundParser";
import type { ParsedPiece } from "./markdownParser";
import { MarkdownAssembly } from "./renderMarkdown";

const TASK_BUDGET_MS = 24;

/**
 * Renders `text` and hands its nodes to `done` (null when anything failed).
 * The answer is a cancel function; after it, `done` is not called.
 */
export function renderLongMarkdown(text: string, done: (nodes: Node[] | null) => void): () => void {
  const assembly = new MarkdownAssembly();
  const waiting: ParsedPiece[] = [];
  let parsed = false;
  let finished = false;
  let timer: ReturnType<typeof setTimeout> | null = null;

  const finish = (nodes: Node[] | null) => {
    if (finished) return;
    finished = true;
    stopParsing();
    if (timer) clearTimeout(timer);
    done(nodes);
  };

  const step = () => {
    timer = null;
    if (finished) return;
    const started = performance.now();
    try {
      while (waiting.length > 0 && performance.now() - started < TASK_BUDGET_MS) assembly.add(waiting.shift()!);
      if (parsed && waiting.length === 0) return finish(assembly.finish());
    } catch {
      return finish(null);
    }
    if (waiting.length > 0) timer = setTimeout(step, 0);
  };

  const stopParsing = parseInBackground(text, {
    piece: (piece) => {
      waiting.push(piece);
      if (timer === null) step();
    },
    end: (failed) => {
      if (failed) return finish(null);
      parsed = true;
      if (timer === null) step();
    },
  });

  return () => {
    finished = true;
    stopParsing();
    if (timer) clearTimeout(timer);
  };
}
