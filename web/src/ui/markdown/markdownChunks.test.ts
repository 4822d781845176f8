// @vitest-environment jsdom
import { Marked } from "marked";
import { describe, expect, it } from "vitest";
import { markdownChunks } from "./markdownChunks";

const parser = new Marked({ gfm: true, breaks: true, async: false });
const whole = (text: string) => parser.parse(text) as string;
const pieced = (text: string, target: number) => markdownChunks(text, target).map((chunk) => parser.parse(chunk) as string).join("");

describe("markdown chunks", () => {
  it("puts the text back together unchanged and leaves short text whole", () => {
    const text = "para one\n\npara two\n\n".repeat(50);
    expect(markdownChunks(text, 100).join("")).toBe(text);
    expect(markdownChunks("short", 100)).toEqual(["short"]);
  });

  it.each([
    ["paragraphs", "First paragraph with **bold**.\nA second line.\n\n".repeat(40)],
    ["loose lists", "- item one\n\n- item two\n\n  continued\n\n1. first\n\n2. second\n\nBetween.\n\n".repeat(20)],
    ["fenced code with blank lines", "Intro.\n\n```js\nconst a = 1;\n\nconst b = 2;\n\n~~~\nnot the end\n```\n\nAfter.\n\n".repeat(20)],
    ["indented code", "Text.\n\n    code line\n\n    more code\n\nText again.\n\n".repeat(20)],
    ["tables and headings", "## Heading\n\n| a | b |\n|---|---|\n| 1 | 2 |\n\nSetext\n------\n\n".repeat(20)],
    ["block quotes and HTML", "> quoted\n>\n> still quoted\n\n<details>\n\ninside\n\n</details>\n\n".repeat(20)],
  ])("renders %s exactly as one parse does", (_name, text) => {
    expect(markdownChunks(text, 64).length).toBeGreaterThan(1);
    expect(pieced(text, 64)).toBe(whole(text));
  });

  it("keeps a message with reference definitions whole", () => {
    const text = `${"See [the guide][g].\n\n".repeat(40)}[g]: https://example.test/guide\n`;
    expect(markdownChunks(text, 64)).toEqual([text]);
  });
});
