// The one Markdown parser of message text: GitHub-flavoured Markdown with
// single line breaks, on marked with its slow rules compiled (see
// compiledRules). The blocks of the whole text are always read as one, so
// every block and reference resolves as in a single parse; then the text
// inside the blocks is read and written as HTML a group of top-level blocks
// at a time, so a long message reaches the page in pieces while the rest is
// still being read. This follows marked's own lexing step for step.

import { Lexer, Marked, type Token } from "marked";
import { compiledRules } from "./compiledRules";

export interface ParsedPiece {
  readonly html: string;
  // Raw HTML in the Markdown may leave elements open for the HTML that
  // follows, so such HTML cannot be read apart from what comes after it.
  readonly rawHtml: boolean;
}

// About this much Markdown goes into one piece: its HTML is read, checked
// and laid out in well under 50 ms, also in WebKit.
export const PIECE_SOURCE = 4 * 1024;

const parser = new Marked({ gfm: true, breaks: true, async: false }, compiledRules);

// Which group of blocks each token list that a text run is read into
// belongs to.
function noteRunLists(tokens: readonly Token[], group: number, owners: Map<Token[], number>): void {
  for (const token of tokens) {
    if ("tokens" in token && Array.isArray(token.tokens)) {
      owners.set(token.tokens, group);
      noteRunLists(token.tokens, group, owners);
    }
    if (token.type === "list") noteRunLists(token.items, group, owners);
    if (token.type === "table") noteRunLists([token.header, ...token.rows].flat() as unknown as Token[], group, owners);
  }
}

function piece(tokens: Token[]): ParsedPiece {
  let rawHtml = false;
  parser.walkTokens(tokens, (token) => {
    if (token.type === "html" || token.type === "tag") rawHtml = true;
  });
  return { html: parser.parser(tokens) as string, rawHtml };
}

/** The HTML of `text` in pieces of whole top-level blocks; joined, exactly one parse's HTML. */
export function* markdownPieces(text: string, pieceSource = PIECE_SOURCE): Generator<ParsedPiece> {
  const lexer = new Lexer(parser.defaults);
  const blocks = lexer.blockTokens(text.replace(/\r\n|\r/g, "\n"), lexer.tokens);
  const groups: Token[][] = [];
  const owners = new Map<Token[], number>();
  for (let start = 0, size = 0, index = 0; index < blocks.length; index++) {
    size += blocks[index]!.raw.length;
    if (size < pieceSource && index < blocks.length - 1) continue;
    noteRunLists(blocks.slice(start, index + 1), groups.length, owners);
    groups.push(blocks.slice(start, index + 1));
    start = index + 1;
    size = 0;
  }
  if (groups.length === 0) groups.push([]);
  // Text runs are read in document order, as one parse reads them, up to the
  // first that belongs to a later group. A run whose block was lexed again
  // and replaced belongs to none; it is read in its turn all the same.
  const runs = lexer.inlineQueue;
  let next = 0;
  for (const [index, group] of groups.entries()) {
    for (; next < runs.length && (owners.get(runs[next]!.tokens) ?? index) <= index; next++) {
      // Raw <pre>, <code> or <script> left open ends with the block holding it.
      lexer.state.inRawBlock = false;
      lexer.inlineTokens(runs[next]!.src, runs[next]!.tokens);
    }
    yield piece(group);
  }
}

/** All the pieces of `text` at once. */
export function parseMarkdown(text: string, pieceSource = PIECE_SOURCE): ParsedPiece[] {
  return [...markdownPieces(text, pieceSource)];
}
