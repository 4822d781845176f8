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

export function escapePattern(query: string): string {
  return query.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
}

// A list that keeps only some of its rows in the page searches its rows'
// text itself and brings a row with a match into the page on demand.
export interface RowFindSource {
  /** How often the query occurs in each row, for the rows where it does. */
  readonly count: (query: string) => readonly { readonly row: number; readonly count: number }[];
  /** The row's element when it is in the page. */
  readonly rendered: (row: number) => Element | null;
  readonly reveal: (row: number) => Promise<Element | null>;
}

export interface RowMatch {
  readonly source: RowFindSource;
  readonly row: number;
  readonly occurrence: number;
}

export type AnyMatch = FindMatch | RowMatch;

const ROWS_ATTRIBUTE = "data-find-rows";
const rowSources = new WeakMap<Element, RowFindSource>();

/** Lets find search `list`'s rows through `source`; answers the undoing. */
export function registerFindRows(list: Element, source: RowFindSource): () => void {
  list.setAttribute(ROWS_ATTRIBUTE, "");
  rowSources.set(list, source);
  return () => {
    rowSources.delete(list);
    list.removeAttribute(ROWS_ATTRIBUTE);
  };
}

/** Counts the query's matches the way the page search does. */
export function countIn(text: string, query: string): number {
  if (query.trim() === "") return 0;
  return [...text.matchAll(new RegExp(escapePattern(query), "giu"))].length;
}

function searchedBySource(bubble: Element, root: Element): boolean {
  const list = bubble.closest(`[${ROWS_ATTRIBUTE}]`);
  return list !== null && list !== root && root.contains(list) && rowSources.has(list);
}

function textPieces(root: Element): { text: string; pieces: Piece[] } {
  const pieces: Piece[] = [];
  let text = "";
  const bubbles = [...root.querySelectorAll(BUBBLE_SELECTOR)].filter((bubble) => !searchedBySource(bubble, root));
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

/** Every match under `root` in page order, the rows of listed sources included. */
export function findAllMatches(root: Element, query: string): AnyMatch[] {
  const inPage: AnyMatch[] = findMatches(root, query);
  if (query.trim() === "") return inPage;
  for (const list of root.querySelectorAll(`[${ROWS_ATTRIBUTE}]`)) {
    const source = rowSources.get(list);
    if (!source) continue;
    const rows = source.count(query).flatMap(({ row, count }) => Array.from({ length: count }, (_, occurrence) => ({ source, row, occurrence })));
    const after = inPage.findIndex((match) => "range" in match && (list.compareDocumentPosition(match.bubble) & Node.DOCUMENT_POSITION_FOLLOWING) !== 0);
    inPage.splice(after < 0 ? inPage.length : after, 0, ...rows);
  }
  return inPage;
}

function matchInRow(row: Element | null, match: RowMatch, query: string): FindMatch | null {
  if (!row) return null;
  const found = findMatches(row, query);
  return found[Math.min(match.occurrence, found.length - 1)] ?? null;
}

/** A row match as a selection in the page: at once when its row is there, else once it has been brought in. */
export function placeRowMatch(match: RowMatch, query: string): FindMatch | Promise<FindMatch | null> | null {
  const row = match.source.rendered(match.row);
  if (row) return matchInRow(row, match, query);
  return match.source.reveal(match.row).then((revealed) => matchInRow(revealed, match, query));
}

/** The wanted index taken round the match count, negatives from the end. */
export function wrapIndex(index: number, count: number): number {
  return count === 0 ? 0 : ((index % count) + count) % count;
}
