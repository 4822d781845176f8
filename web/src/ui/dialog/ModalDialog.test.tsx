// @vitest-environment happy-dom
import { act } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { renderDom, type Rendered } from "../../testing/renderDom";
import { ModalDialog } from "./ModalDialog";

let rendered: Rendered | null = null;
afterEach(async () => {
  await rendered?.unmount();
  rendered = null;
  document.body.replaceChildren();
});

const key = (target: Element, init: KeyboardEventInit) => act(async () => void target.dispatchEvent(new KeyboardEvent("keydown", { bubbles: true, cancelable: true, ...init })));

describe("ModalDialog", () => {
  it("focuses its autofocus control, keeps Tab inside, closes on Escape and gives focus back", async () => {
    const opener = document.createElement("button");
    document.body.append(opener);
    opener.focus();
    const onClose = vi.fn();
    rendered = await renderDom(
      <ModalDialog title="Rename" onClose={onClose}>
        <button type="button" className="first">
          Cancel
        </button>
        <input className="field" autoFocus />
        <button type="button" className="last" disabled>
          Apply
        </button>
      </ModalDialog>,
    );
    const dialog = rendered.container.querySelector("[role=dialog]")!;
    expect(dialog.getAttribute("aria-labelledby")).toBe(dialog.querySelector("h2")!.id);
    expect(document.activeElement?.className).toBe("field");
    // The disabled Apply is skipped: Tab from the field wraps to the first control.
    await key(document.activeElement!, { key: "Tab" });
    expect(document.activeElement?.className).toBe("first");
    await key(document.activeElement!, { key: "Tab", shiftKey: true });
    expect(document.activeElement?.className).toBe("field");
    await key(document.activeElement!, { key: "Escape" });
    expect(onClose).toHaveBeenCalledTimes(1);
    await rendered.unmount();
    rendered = null;
    expect(document.activeElement).toBe(opener);
  });
});
