// @vitest-environment happy-dom
import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { renderDom, textOf, type Rendered } from "../../testing/renderDom";
import { Toast, TOAST_MS } from "./Toast";

let rendered: Rendered | null = null;
beforeEach(() => vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] }));
afterEach(async () => {
  await rendered?.unmount();
  rendered = null;
  vi.useRealTimers();
});

const labels = { dismissLabel: "Dismiss", undoLabel: "Undo", undoFailedText: "The list may have changed." };

describe("Toast", () => {
  it("waits while the pointer rests on it, then closes a full period after it leaves", async () => {
    const onClose = vi.fn();
    rendered = await renderDom(<Toast id={1} text="Hid “Mira”." onClose={onClose} {...labels} />);
    const toast = rendered.container.querySelector<HTMLElement>(".toast")!;
    await act(async () => vi.advanceTimersByTime(TOAST_MS - 1_000));
    await act(async () => toast.dispatchEvent(new MouseEvent("mouseover", { bubbles: true })));
    await act(async () => vi.advanceTimersByTime(TOAST_MS * 3));
    expect(onClose).not.toHaveBeenCalled();
    await act(async () => toast.dispatchEvent(new MouseEvent("mouseout", { bubbles: true })));
    await act(async () => vi.advanceTimersByTime(TOAST_MS - 1));
    expect(onClose).not.toHaveBeenCalled();
    await act(async () => vi.advanceTimersByTime(1));
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it("runs its undo once; a failed undo says so and hides the button", async () => {
    const onClose = vi.fn();
    const onUndo = vi.fn(() => Promise.reject(new Error("stale")));
    rendered = await renderDom(<Toast id={2} text="Deleted “Jun”." onClose={onClose} onUndo={onUndo} {...labels} />);
    await act(async () => rendered!.container.querySelector<HTMLButtonElement>(".toast-undo")!.click());
    expect(onUndo).toHaveBeenCalledTimes(1);
    expect(textOf(rendered.container.querySelector(".toast-text"))).toBe("The list may have changed.");
    expect(rendered.container.querySelector(".toast-undo")).toBeNull();
    expect(onClose).not.toHaveBeenCalled();
  });
});
