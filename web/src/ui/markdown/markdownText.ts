// The words a reader sees of a Markdown message, for one-line previews: marks,
// link addresses and raw HTML tags go; an image leaves its alternative text.

import { Lexer, type Token, type Tokens } from "marked";

// A preview shows one short line; parsing only the head keeps a long reply
// from holding up the window (the parser is slow on long text in WebKit).
const HEAD = 2000;

// Block tokens are set apart by a blank so paragraphs and list items do not run together.
const BLOCKS = new Set(["paragraph", "heading", "list_item", "blockquote", "code", "table", "hr", "space"]);

function tokenText(token: Token, out: string[]): void {
  const block = BLOCKS.has(token.type);
  if (block) out.push(" ");
  switch (token.type) {
    case "html":
    case "def":
    case "checkbox":
      break;
    case "br":
      out.push(" ");
      break;
    case "image":
    case "codespan":
    case "code":
    case "escape":
      out.push((token as Tokens.Generic).text as string);
      break;
    case "list":
      for (const item of (token as Tokens.List).items) tokenText(item, out);
      break;
    case "table": {
      const table = token as Tokens.Table;
      for (const cell of [table.header, ...table.rows].flat()) {
        out.push(" ");
        tokensText(cell.tokens, out);
      }
      break;
    }
    default: {
      const generic = token as Tokens.Generic;
      if (generic.tokens) tokensText(generic.tokens, out);
      else if (typeof generic.text === "string") out.push(generic.text);
    }
  }
  if (block) out.push(" ");
}

function tokensText(tokens: readonly Token[], out: string[]): void {
  for (const token of tokens) tokenText(token, out);
}

/** The visible text of Markdown, white space collapsed; the source itself when it cannot be parsed. */
export function markdownText(markdown: string): string {
  const head = markdown.slice(0, HEAD);
  try {
    const out: string[] = [];
    tokensText(Lexer.lex(head, { gfm: true, breaks: true }), out);
    return out.join("").replace(/\s+/g, " ").trim();
  } catch {
    return head;
  }
}
