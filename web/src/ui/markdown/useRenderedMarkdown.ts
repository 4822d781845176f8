// The nodes of a message. Ordinary messages render at once; a very long one
// renders in the background (see longMarkdown), its nodes arriving a piece
// at a time.

import { useEffect, useMemo, useState } from "react";
import { renderLongMarkdown } from "./longMarkdown";
import { renderMarkdownNodes } from "./renderMarkdown";

const LONG_MESSAGE = 64 * 1024;

export interface RenderedMarkdown {
  // The message's nodes so far; while a message renders the list only grows.
  readonly nodes: readonly Node[];
  // How many of `nodes` have arrived.
  readonly count: number;
  // False while a long message is still rendering. Complete with no nodes:
  // rendering failed or left nothing.
  readonly complete: boolean;
}

const STARTING: RenderedMarkdown = { nodes: [], count: 0, complete: false };

// A long transcript mounts a message again each time it scrolls back into
// view; a copy of nodes already parsed and checked costs a fraction of doing
// both again. The kept nodes never enter the page themselves.
const KEPT_MESSAGES = 256;
const kept = new Map<string, readonly Node[]>();

function renderedNodes(text: string): Node[] {
  const known = kept.get(text);
  if (known) {
    kept.delete(text);
    kept.set(text, known);
    return known.map((node) => node.cloneNode(true));
  }
  const nodes = renderMarkdownNodes(text);
  if (!nodes) return [];
  kept.set(text, nodes.map((node) => node.cloneNode(true)));
  if (kept.size > KEPT_MESSAGES) kept.delete(kept.keys().next().value!);
  return nodes;
}

export function useRenderedMarkdown(text: string): RenderedMarkdown {
  const long = text.length > LONG_MESSAGE;
  const immediate = useMemo((): RenderedMarkdown | null => {
    if (long) return null;
    const nodes = renderedNodes(text);
    return { nodes, count: nodes.length, complete: true };
  }, [text, long]);
  const [background, setBackground] = useState<(RenderedMarkdown & { text: string }) | null>(null);

  useEffect(() => {
    if (!long) return;
    const nodes: Node[] = [];
    return renderLongMarkdown(text, {
      nodes: (more) => {
        for (const node of more) nodes.push(node);
        setBackground({ text, nodes, count: nodes.length, complete: false });
      },
      end: (failed) => setBackground(failed ? { text, nodes: [], count: 0, complete: true } : { text, nodes, count: nodes.length, complete: true }),
    });
  }, [text, long]);

  if (immediate) return immediate;
  return background?.text === text ? background : STARTING;
}
