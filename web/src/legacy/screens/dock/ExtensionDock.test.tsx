// @vitest-environment happy-dom
import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { renderDom, type Rendered } from "../../../testing/renderDom";
import { DOCK_WIDTH_KEY } from "../../model/dock/dockWidth";
import { ExtensionDock, type ExtensionDockProps } from "./ExtensionDock";
import { ExtensionViewLauncher } from "./ExtensionViewLauncher";

let rendered: Rendered | null = null;
beforeEach(() => localStorage.clear());
afterEach(async () => {
  await rendered?.unmount();
  rendered = null;
});

const COPY = {
  extensionScreen: "Extension screen",
  extensionResize: "Resize extension screen",
  extensionMaximize: "Focus extension screen",
  extensionRestore: "Show the primary workspace beside it",
  openInWindow: "open in its own window",
  extensionHide: "Hide extension screen",
  extensionTabClose: "Close tab",
  extensionAdd: "Add view",
  unsavedChanges: "Unsaved changes",
};

function dock(change: Partial<ExtensionDockProps> = {}) {
  const props: ExtensionDockProps = {
    kind: "review",
    kindLabel: "Review",
    title: "Review",
    source: "local capability",
    context: "site",
    detail: "",
    mode: "docked",
    loading: false,
    tabs: [{ id: "a", title: "Review", kind: "review", dirty: true }],
    activeTabId: "a",
    collapsed: false,
    addItems: [],
    copy: COPY,
    onTabSelect: vi.fn(),
    onTabClose: vi.fn(),
    onAddItem: vi.fn(),
    onModeChange: vi.fn(),
    onClose: vi.fn(),
    children: null,
    ...change,
  };
  return props;
}

const press = (element: Element, key: string) => act(async () => void element.dispatchEvent(new KeyboardEvent("keydown", { key, bubbles: true })));

describe("the dock's resize handle", () => {
  it("reads the stored width, steps it with the keys and stores each step", async () => {
    localStorage.setItem(DOCK_WIDTH_KEY, "90");
    const onWidthChange = vi.fn();
    rendered = await renderDom(<ExtensionDock {...dock({ onWidthChange })} />);
    const section = rendered.container.querySelector<HTMLElement>(".extension-dock")!;
    const handle = rendered.container.querySelector("[role=separator]")!;
    expect(section.style.getPropertyValue("--extension-dock-width")).toBe("72%");
    for (const [key, width] of [["ArrowRight", 70], ["ArrowLeft", 72], ["Home", 36], ["End", 72]] as const) {
      await press(handle, key);
      expect(onWidthChange).toHaveBeenLastCalledWith(width);
      expect(localStorage.getItem(DOCK_WIDTH_KEY)).toBe(String(width));
    }
    expect(handle.getAttribute("aria-valuenow")).toBe("72");
  });

  it("has no handle when the tab fills the window, and the dirty tab wears its mark", async () => {
    rendered = await renderDom(<ExtensionDock {...dock({ mode: "maximized" })} />);
    expect(rendered.container.querySelector("[role=separator]")).toBeNull();
    expect(rendered.container.querySelector(".dock-dirty")?.getAttribute("aria-label")).toBe("Unsaved changes");
    expect(rendered.container.querySelector(".dock-head")?.textContent).toContain("Show the primary workspace beside it");
  });
});

describe("the view launcher", () => {
  it("focuses the first enabled item, closes on Escape back to its button, and chooses once", async () => {
    const onSelect = vi.fn();
    const items = [
      { id: "agents", label: "Agent collaboration", disabled: true, disabledReason: "Later" },
      { id: "terminal", label: "Terminal" },
    ];
    rendered = await renderDom(<ExtensionViewLauncher variant="anchor" label="Add view" buttonText="+ Add view" items={items} onSelect={onSelect} />);
    const button = rendered.container.querySelector<HTMLButtonElement>("[aria-haspopup=menu]")!;
    await act(async () => button.click());
    expect(document.activeElement?.textContent).toBe("Terminal");
    await press(document.activeElement!, "Escape");
    expect(rendered.container.querySelector("[role=menu]")).toBeNull();
    expect(document.activeElement).toBe(button);
    await act(async () => button.click());
    await act(async () => rendered!.container.querySelector<HTMLButtonElement>("[role=menuitem]:not(:disabled)")!.click());
    expect(onSelect).toHaveBeenCalledExactlyOnceWith("terminal");
    expect(rendered.container.querySelector("[role=menu]")).toBeNull();
  });
});
