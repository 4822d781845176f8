// @vitest-environment jsdom
import { act } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { renderDom, type Rendered } from "../../testing/renderDom";
import { isSendKey } from "./sendKey";
import { ToggleSwitch } from "./ToggleSwitch";

let rendered: Rendered | null = null;
afterEach(async () => {
  await rendered?.unmount();
  rendered = null;
});

const enter = { key: "Enter", shiftKey: false, altKey: false, ctrlKey: false, metaKey: false };

describe("isSendKey", () => {
  it.each([
    ["plain Enter", enter, true],
    ["Shift+Enter", { ...enter, shiftKey: true }, false],
    ["Ctrl+Enter", { ...enter, ctrlKey: true }, false],
    ["Alt+Enter", { ...enter, altKey: true }, false],
    ["Meta+Enter", { ...enter, metaKey: true }, false],
    ["held Enter", { ...enter, repeat: true }, false],
    ["Enter while composing", { ...enter, isComposing: true }, false],
    ["Enter of React's event while composing", { ...enter, nativeEvent: { isComposing: true } }, false],
    ["the composition key code", { ...enter, keyCode: 229 }, false],
    ["another key", { ...enter, key: "a" }, false],
  ])("%s sends: %s", (_name, event, sends) => {
    expect(isSendKey(event)).toBe(sends);
  });
});

describe("ToggleSwitch", () => {
  it("is a named switch that asks for the opposite state", async () => {
    const change = vi.fn();
    rendered = await renderDom(<ToggleSwitch label="Enable Daily" checked={false} onCheckedChange={change} />);
    const button = rendered.container.querySelector("button")!;
    expect(button.getAttribute("role")).toBe("switch");
    expect(button.getAttribute("aria-label")).toBe("Enable Daily");
    expect(button.getAttribute("aria-checked")).toBe("false");
    await act(async () => button.click());
    expect(change).toHaveBeenCalledWith(true);
  });
});
