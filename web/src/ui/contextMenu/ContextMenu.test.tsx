// @vitest-environment jsdom
import { act } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { renderDom, type Rendered } from "../../testing/renderDom";
import { ContextMenu, type ContextItem } from "./ContextMenu";

let rendered: Rendered | null = null;
afterEach(async () => {
  await rendered?.unmount();
  rendered = null;
});

const key = (key: string) => act(async () => document.activeElement!.dispatchEvent(new KeyboardEvent("keydown", { key, bubbles: true })));
const focused = () => document.activeElement?.textContent?.replace("›", "").trim();

describe("roster context menu", () => {
  it("walks its enabled items in a circle, opens the folder submenu to the side and closes with Escape", async () => {
    const onClose = vi.fn();
    const chosen = vi.fn();
    const items: ContextItem[] = [
      { id: "pin", label: "Pin", onSelect: () => chosen("pin") },
      { id: "off", label: "Unavailable", disabled: true },
      { id: "folder", label: "Move to Folder", submenu: [{ id: "f1", label: "Design", onSelect: () => chosen("Design") }] },
    ];
    rendered = await renderDom(<ContextMenu title="Mira" x={10} y={10} items={items} onClose={onClose} />);
    expect(focused()).toBe("Pin");
    await key("ArrowUp");
    expect(focused()).toBe("Move to Folder");
    await key("ArrowDown");
    expect(focused()).toBe("Pin");
    await key("End");
    await key("ArrowRight");
    expect(focused()).toBe("Design");
    await key("ArrowLeft");
    expect(focused()).toBe("Move to Folder");
    await key("ArrowRight");
    await act(async () => (document.activeElement as HTMLButtonElement).click());
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(chosen).toHaveBeenCalledWith("Design");
    // Escape in the submenu closes only the submenu; the next one closes the menu.
    await key("Escape");
    expect(focused()).toBe("Move to Folder");
    expect(onClose).toHaveBeenCalledTimes(1);
    await key("Escape");
    expect(onClose).toHaveBeenCalledTimes(2);
  });
});
