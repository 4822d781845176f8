import { describe, expect, it } from "vitest";
import { markdownText } from "./markdownText";

describe("visible text of Markdown", () => {
  it.each([
    ["emphasis and an image keep their words", "Sign-ups rose **every day**: ![sign-ups chart](/tmp/chart.png)", "Sign-ups rose every day: sign-ups chart"],
    ["a link shows its text, not its address", "See [the report](https://example.com/r?a=1) now", "See the report now"],
    ["headings, list items and paragraphs stay apart", "# Plan\n\n- one\n- **two**\n\nDone.", "Plan one two Done."],
    ["code keeps its characters", "Run `npm ci` then\n\n```sh\nmake all\n```", "Run npm ci then make all"],
    ["an escaped mark stays as typed", "2 \\* 3 and a_b_c", "2 * 3 and a_b_c"],
    ["raw HTML tags go, their text stays", "<b>bold</b> word", "bold word"],
    ["a table reads cell by cell", "| a | b |\n|---|---|\n| 1 | 2 |", "a b 1 2"],
    ["plain text is unchanged but for white space", "  just\ttext \n here ", "just text here"],
  ])("%s", (_name, input, expected) => {
    expect(markdownText(input)).toBe(expected);
  });

  it("reads only the head of a very long message", () => {
    expect(markdownText(`**start** ${"word ".repeat(5000)}`).length).toBeLessThanOrEqual(2000);
  });
});
