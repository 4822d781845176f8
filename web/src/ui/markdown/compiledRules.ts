// Marked's slow block rules in forms WebKit compiles. JavaScriptCore runs a
// regular expression in its interpreter when it repeats a group {3,}, holds
// more than one repeated group, or looks behind; and the interpreter retries
// a ^-anchored pattern at every position, so each failed attempt costs the
// length of the text still ahead. Each block rule that does so here either
// has an equivalent compiled form, or is first screened by a compiled test of
// what any match must hold and then runs sticky, so it is only tried at the
// start. (The inline text rule looks behind too, but marked picks its fast
// path for e-mail addresses by that rule's identity, so it stays as it is.)
// Matches and captures stay exactly marked's; the Markdown equivalence test
// compares the output with the stock rules on random documents.

import type { MarkedExtension, Rules, Tokenizer } from "marked";

// A rule tried only at the start of the text, and only when `mayMatch` says
// the text can hold a match at all.
class RuleAtStart extends RegExp {
  readonly #mayMatch: (src: string) => boolean;

  constructor(rule: RegExp, mayMatch: (src: string) => boolean) {
    super(rule.source, `${rule.flags}y`);
    this.#mayMatch = mayMatch;
  }

  override exec(src: string): RegExpExecArray | null {
    if (!this.#mayMatch(src)) return null;
    this.lastIndex = 0;
    return super.exec(src);
  }
}

// A thematic break: three or more of one of - _ * with blanks between them.
// Only where the run of those characters ends can a line end follow, so the
// repeated groups reduce to character classes.
const HR = /^ {0,3}(-[\t ]*-[\t ]*-[-\t ]*|_[ \t]*_[ \t]*_[_ \t]*|\*[ \t]*\*[ \t]*\*[*\t ]*)(?:\n+|$)/;

const BLOCKQUOTE_START = /^ {0,3}>/;
const HTML_START = /^ {0,3}</;
const BLANK_LINE = /\n[ \t]*\n/;
const UNDERLINE = /\n {0,3}(?:=+|-+)[ \t]*(?:\n|$)/;

// A setext heading's text cannot span a blank line, so its underline lies
// before the first one.
function mayBeSetextHeading(src: string): boolean {
  const blank = src.search(BLANK_LINE);
  return UNDERLINE.test(blank < 0 ? src : src.slice(0, blank + 1));
}

const compiledBlocks = new WeakMap<Rules["block"], Rules["block"]>();

function compiledBlock(block: Rules["block"]): Rules["block"] {
  let compiled = compiledBlocks.get(block);
  if (!compiled) {
    compiled = {
      ...block,
      hr: HR,
      blockquote: new RuleAtStart(block.blockquote, (src) => BLOCKQUOTE_START.test(src)),
      html: new RuleAtStart(block.html, (src) => HTML_START.test(src)),
      lheading: new RuleAtStart(block.lheading, mayBeSetextHeading),
      lheadingAfterDef: new RuleAtStart(block.lheadingAfterDef, mayBeSetextHeading),
    };
    compiledBlocks.set(block, compiled);
    compiledBlocks.set(compiled, compiled);
  }
  return compiled;
}

function takeCompiledRules(tokenizer: Tokenizer): void {
  const block = compiledBlock(tokenizer.rules.block);
  if (tokenizer.rules.block !== block) tokenizer.rules = { ...tokenizer.rules, block };
}

/**
 * The extension that swaps the rules in. Every block run starts with the
 * blank-line rule, so that is where the lexer's fresh rules are replaced;
 * marked's own tokenizer then runs on.
 */
export const compiledRules: MarkedExtension = {
  tokenizer: {
    space(this: Tokenizer) {
      takeCompiledRules(this);
      return false;
    },
  },
};
