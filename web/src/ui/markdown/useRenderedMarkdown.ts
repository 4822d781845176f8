// The HTML of a message. Ordinary messages render at once; a very long one
// is parsed a few pieces per task so the window keeps answering, and shows
// once it is complete.

import { useEffect, useMemo, useState } from "react";
import { markdownChunks } from "./markdownChunks";
import { finishMarkdown, parseMarkdownPiece, renderMarkdown } from "./renderMarkdown";

const LONG_MESSAGE = 64 * 1024;
const TASK_BUDGET_MS = 24;

export interface RenderedMarkdown {
  // null while a long message is still being parsed.
  readonly html: string | null;
}

export function useRenderedMarkdown(text: string): RenderedMarkdown {
  const long = text.length > LONG_MESSAGE;
  const immediate = useMemo(() => (long ? null : renderMarkdown(text)), [text, long]);
  const [background, setBackground] = useState<{ text: string; html: string } | null>(null);

  useEffect(() => {
    if (!long) return;
    let cancelled = false;
    let timer: ReturnType<typeof setTimeout> | null = null;
    const pieces = markdownChunks(text);
    const parsed: string[] = [];
    const step = () => {
      const started = performance.now();
      try {
        while (parsed.length < pieces.length && performance.now() - started < TASK_BUDGET_MS) {
          parsed.push(parseMarkdownPiece(pieces[parsed.length]!));
        }
      } catch {
        if (!cancelled) setBackground({ text, html: "" });
        return;
      }
      if (cancelled) return;
      if (parsed.length < pieces.length) timer = setTimeout(step, 0);
      else setBackground({ text, html: finishMarkdown(parsed.join("")) });
    };
    timer = setTimeout(step, 0);
    return () => {
      cancelled = true;
      if (timer) clearTimeout(timer);
    };
  }, [text, long]);

  if (!long) return { html: immediate };
  return { html: background?.text === text ? background.html : null };
}
