// @vitest-environment happy-dom
import { describe, expect, it } from "vitest";
import { findMatches, wrapIndex } from "./findMatches";

function area(html: string): HTMLElement {
  const root = document.createElement("div");
  root.innerHTML = html;
  document.body.replaceChildren(root);
  return root;
}

describe("find in conversation", () => {
  it("matches a dot literally and ignores case, across text nodes of one bubble", () => {
    const root = area(`<div data-find-bubble>Version 1.2 and 1x2 and <b>v</b>ERSION 1.2</div>`);
    const matches = findMatches(root, "version 1.2");
    expect(matches.map((match) => match.range.toString())).toEqual(["Version 1.2", "vERSION 1.2"]);
  });

  it("never matches across two bubbles, and skips buttons, hidden parts and media cards", () => {
    const root = area(
      `<div data-find-bubble>end of one</div><div data-find-bubble>one more</div>` +
        `<div data-find-bubble><button>one</button><span aria-hidden="true">one</span><span hidden>one</span>` +
        `<span data-find-skip>one</span>plain</div><p>one outside bubbles</p>`,
    );
    expect(findMatches(root, "oneone")).toEqual([]);
    expect(findMatches(root, "one one")).toEqual([]);
    expect(findMatches(root, "one").map((match) => match.bubble.textContent)).toEqual(["end of one", "one more"]);
  });

  it("gives no matches for a blank query", () => {
    expect(findMatches(area(`<div data-find-bubble> </div>`), "  ")).toEqual([]);
  });

  it.each([
    [0, 3, 0],
    [-1, 3, 2],
    [3, 3, 0],
    [-4, 3, 2],
    [5, 0, 0],
  ])("index %i of %i matches wraps to %i", (index, count, expected) => {
    expect(wrapIndex(index, count)).toBe(expected);
  });
});
