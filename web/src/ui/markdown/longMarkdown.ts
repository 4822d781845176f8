// A long message is parsed in the background (see backgroundParser), and
// each piece is read and sanitised on the page as it arrives, in short
// tasks, so the window keeps answering.

import { parseInBackground } from "./backgroundParser";
import type { ParsedPiece } from "./markdownParser";
import { MarkdownAssembly } from "./renderMarkdown";

// Each task reads about a piece and then gives way, so the window can lay
// out what has arrived (in WebKit, some tens of milliseconds for a piece)
// before more comes.
const TASK_BUDGET_MS = 4;

export interface LongMarkdownSink {
  // The next nodes of the message, in order.
  nodes(nodes: Node[]): void;
  // The message is complete, or rendering failed.
  end(failed: boolean): void;
}

/** Renders `text` into `sink`; answers a cancel function, after which the sink hears nothing. */
export function renderLongMarkdown(text: string, sink: LongMarkdownSink): () => void {
  const assembly = new MarkdownAssembly();
  const waiting: ParsedPiece[] = [];
  let parsed = false;
  let finished = false;
  let timer: ReturnType<typeof setTimeout> | null = null;

  const stop = () => {
    finished = true;
    stopParsing();
    if (timer) clearTimeout(timer);
  };

  const step = () => {
    timer = null;
    if (finished) return;
    const started = performance.now();
    try {
      let ready: Node[] = [];
      while (waiting.length > 0 && performance.now() - started < TASK_BUDGET_MS) ready = ready.concat(assembly.add(waiting.shift()!));
      if (parsed && waiting.length === 0) ready = ready.concat(assembly.finish());
      if (ready.length > 0) sink.nodes(ready);
    } catch {
      stop();
      return sink.end(true);
    }
    if (waiting.length > 0) schedule();
    else if (parsed) {
      stop();
      sink.end(false);
    }
  };
  const schedule = () => {
    timer ??= setTimeout(step, 0);
  };

  const stopParsing = parseInBackground(text, {
    piece: (piece) => {
      waiting.push(piece);
      schedule();
    },
    end: (failed) => {
      if (failed) {
        stop();
        return sink.end(true);
      }
      parsed = true;
      schedule();
    },
  });

  return stop;
}
