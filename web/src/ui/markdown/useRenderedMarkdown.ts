// The nodes of a message. Ordinary messages render at once; a very long one
// renders in the background (see longMarkdown) and shows once it is complete.

import { useEffect, useMemo, useState } from "react";
import { renderLongMarkdown } from "./longMarkdown";
import { renderMarkdownNodes } from "./renderMarkdown";

const LONG_MESSAGE = 64 * 1024;

export interface RenderedMarkdown {
  // null while a long message is still being rendered; empty when rendering
  // failed or left nothing.
  readonly nodes: readonly Node[] | null;
}

export function useRenderedMarkdown(text: string): RenderedMarkdown {
  const long = text.length > LONG_MESSAGE;
  const immediate = useMemo(() => (long ? null : (renderMarkdownNodes(text) ?? [])), [text, long]);
  const [background, setBackground] = useState<{ text: string; nodes: readonly Node[] } | null>(null);

  useEffect(() => {
    if (!long) return;
    return renderLongMarkdown(text, (nodes) => setBackground({ text, nodes: nodes ?? [] }));
  }, [text, long]);

  if (!long) return { nodes: immediate };
  return { nodes: background?.text === text ? background.nodes : null };
}
