// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { installContextMenuPolicy } from "./contextMenuPolicy";

let remove: () => void;
beforeEach(() => {
  document.body.innerHTML = `
    <p id="plain">Plain <span id="inner">page</span> text</p>
    <input id="field" />
    <textarea id="area"></textarea>
    <div contenteditable="true"><span id="editable">edit me</span></div>
    <div contenteditable="false"><span id="locked">locked</span></div>
    <a href="https://example.com"><span id="link">link</span></a>
    <a id="anchor">no target</a>
    <section data-native-context-menu="true"><span id="asked">asked</span></section>
    <section data-native-context-menu="false"><span id="refused">refused</span></section>`;
  remove = installContextMenuPolicy(document);
});
afterEach(() => {
  remove();
  document.getSelection()?.removeAllRanges();
});

function rightClick(id: string): boolean {
  const event = new MouseEvent("contextmenu", { bubbles: true, cancelable: true });
  document.getElementById(id)!.dispatchEvent(event);
  return !event.defaultPrevented;
}

describe("context-menu policy", () => {
  it.each([
    ["plain text", "inner", false],
    ["a text field", "field", true],
    ["a text area", "area", true],
    ["an editable region", "editable", true],
    ["a region marked not editable", "locked", false],
    ["a link with a target", "link", true],
    ["an anchor without a target", "anchor", false],
    ["an element that asks for the menu", "asked", true],
    ["an element that does not", "refused", false],
  ])("on %s shows the native menu: %s", (_name, id, shown) => {
    expect(rightClick(id)).toBe(shown);
  });

  it("shows the native menu over plain text while text is selected, not for blank selections", () => {
    const range = document.createRange();
    range.selectNodeContents(document.getElementById("inner")!);
    document.getSelection()!.addRange(range);
    expect(rightClick("plain")).toBe(true);

    (document.getElementById("inner")!.firstChild as Text).data = "   ";
    expect(rightClick("plain")).toBe(false);
  });

  it("stops deciding once removed", () => {
    remove();
    expect(rightClick("inner")).toBe(true);
  });
});
