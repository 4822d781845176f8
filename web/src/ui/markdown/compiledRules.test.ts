import { Marked } from "marked";
import { describe, expect, it } from "vitest";
import { randomMarkdown } from "./markdownCorpus";
import { parseMarkdown } from "./markdownParser";

// Stock marked with the message options, its rules as they ship: the HTML
// every message had before the rules were compiled.
const stock = new Marked({ gfm: true, breaks: true, async: false });
const joined = (text: string, pieceSource?: number) => parseMarkdown(text, pieceSource).map((piece) => piece.html).join("");

// A longer run for a benchmark: TAVO_MARKDOWN_DOCUMENTS=120000.
const DOCUMENTS = Number(process.env.TAVO_MARKDOWN_DOCUMENTS ?? 3000);

describe("the compiled Markdown rules", () => {
  it(`give stock marked's HTML on ${DOCUMENTS} random documents, whole and in pieces`, () => {
    const differing: number[] = [];
    for (let seed = 0; seed < DOCUMENTS && differing.length < 5; seed++) {
      const text = randomMarkdown(seed);
      const expected = stock.parse(text);
      if (joined(text) !== expected || joined(text, 64) !== expected) differing.push(seed);
    }
    expect(differing).toEqual([]);
  }, Math.max(120_000, DOCUMENTS * 20));

  // The edges of each rewritten rule: thematic breaks, setext underlines,
  // block quotes and HTML blocks, indented up to the limit and beyond it.
  it.each([
    ["---", "* * *", "_\t_\t_", "  - - -  \n", "   ***", "    ***", "-- -\t-x", "*-*", "__\n_", "***\n\n\n"],
    ["Title\n===", "Title\n   ---", "Title\n    ---", "Title\n--- \t", "a\nb\n---\n\nc", "a\n\n---", "a\n---\n\n", "> a\n---", "- a\n---", "a\n-- -"],
    ["> a", "   > a", "    > a", ">", "a\n> b", "> a\n\n> b", "<div>\n\na", "   <!-- x -->", "    <div>", "<x-y a='1'>\n\nb"],
  ])("match on %j and its neighbours", (...cases) => {
    for (const text of cases) expect(joined(text), JSON.stringify(text)).toBe(stock.parse(text));
  });
});
