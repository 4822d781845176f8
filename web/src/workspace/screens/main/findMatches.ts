// Find in conversation: the text of the message bubbles, searched literally
// and case-insensitively. A U+0000 between bubbles keeps a match inside one
// message.

export const BUBBLE_SELECTOR = "[data-find-bubble]";
const SKIPPED = "button, [data-find-skip], [hidden], [aria-hidden='true']";
const SEPARATOR = "\u0000";

interface Piece {
  readonly node: Text;
  readonly start: number;
  readonly bubble: Element;
}

export interface FindMatch {
  readonly range: Range;
  readonly bubble: Element;
}

function escapePattern(query: string): string {
  return query.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
}

function textPieces(root: Element): { text: string; pieces: Piece[] } {
  const pieces: Piece[] = [];
  let text = "";
  const bubbles = [...root.querySelectorAll(BUBBLE_SELECTOR)];
  bubbles.forEach((bubble, bubbleIndex) => {
    if (bubbleIndex > 0) text += SEPARATOR;
    const walker = bubble.ownerDocument.createTreeWalker(bubble, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const parent = node.parentElement;
      if (parent?.closest(SKIPPED) && bubble.contains(parent.closest(SKIPPED))) continue;
      pieces.push({ node: node as Text, start: text.length, bubble });
      text += node.nodeValue ?? "";
    }
  });
  return { text, pieces };
}

function pointAt(pieces: readonly Piece[], offset: number, atEnd: boolean): { node: Text; offset: number; bubble: Element } | null {
  for (const piece of pieces) {
    const length = piece.node.nodeValue?.length ?? 0;
    const inside = atEnd ? offset > piece.start && offset <= piece.start + length : offset >= piece.start && offset < piece.start + length;
    if (inside) return { node: piece.node, offset: offset - piece.start, bubble: piece.bubble };
  }
  return null;
}

/** Every match of the query in the bubbles under `root`, in page order. */
export function findMatches(root: Element, query: string): FindMatch[] {
  if (query.trim() === "") return [];
  const { text, pieces } = textPieces(root);
  const matches: FindMatch[] = [];
  for (const found of text.matchAll(new RegExp(escapePattern(query), "giu"))) {
    const begin = pointAt(pieces, found.index, false);
    const end = pointAt(pieces, found.index + found[0].length, true);
    if (!begin || !end) continue;
    const range = root.ownerDocument.createRange();
    range.setStart(begin.node, begin.offset);
    range.setEnd(end.node, end.offset);
    matches.push({ range, bubble: begin.bubble });
  }
  return matches;
}

/** The wanted index taken round the match count, negatives from the end. */
export function wrapIndex(index: number, count: number): number {
  return count === 0 ? 0 : ((index % count) + count) % count;
}
