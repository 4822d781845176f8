import { Marked } from "marked";
import { describe, expect, it } from "vitest";
import { parseMarkdown } from "./markdownParser";

// Stock marked with the message options: one parse, the reference.
const stock = new Marked({ gfm: true, breaks: true, async: false });
const joined = (text: string, pieceSource?: number) => parseMarkdown(text, pieceSource).map((piece) => piece.html).join("");

describe("message Markdown in pieces", () => {
  it("keeps a short message in one piece", () => {
    expect(parseMarkdown("short *text*")).toEqual([{ html: "<p>short <em>text</em></p>\n", rawHtml: false }]);
    expect(parseMarkdown("")).toEqual([{ html: "", rawHtml: false }]);
  });

  it.each([
    ["paragraphs", "First paragraph with **bold**.\nA second line.\n\n".repeat(40)],
    ["loose lists", "- item one\n\n- item two\n\n  continued\n\n1. first\n\n2. second\n\nBetween.\n\n".repeat(20)],
    ["fenced code with blank lines", "Intro.\n\n```js\nconst a = 1;\n\nconst b = 2;\n\n~~~\nnot the end\n```\n\nAfter.\n\n".repeat(20)],
    ["indented code", "Text.\n\n    code line\n\n    more code\n\nText again.\n\n".repeat(20)],
    ["tables and headings", "## Heading\n\n| a | b |\n|---|---|\n| 1 | 2 |\n\nSetext\n------\n\n".repeat(20)],
    ["block quotes and HTML", "> quoted\n>\n> still quoted\n\n<details>\n\ninside\n\n</details>\n\n".repeat(20)],
    ["a reference defined after its use", `${"See [the guide][g].\n\n".repeat(40)}> [g]: https://example.test/guide\n`],
    ["an HTML comment over blank lines", `${"Before.\n\n".repeat(20)}<!-- a note\n\n${"hidden\n\n".repeat(20)}-->\n\nAfter.\n`],
    ["an anchor tag left open", `${"Text with <a href='https://a.test'> link\n\n".repeat(5)}${"and www.example.test later\n\n".repeat(20)}`],
  ])("renders %s in pieces exactly as one parse does", (_name, text) => {
    expect(parseMarkdown(text, 64).length).toBeGreaterThan(1);
    expect(joined(text, 64)).toBe(stock.parse(text));
  });

  it("marks the pieces that hold raw HTML, in blocks or inline", () => {
    const text = "Plain text.\n\n<div>\nblock\n</div>\n\nMore plain text.\n\nAn <b>inline</b> tag.\n\nThe end.\n";
    expect(parseMarkdown(text, 1).map((piece) => piece.rawHtml)).toEqual([false, false, true, false, false, false, true, false, false]);
  });
});
