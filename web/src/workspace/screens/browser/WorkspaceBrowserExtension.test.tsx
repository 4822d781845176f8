// @vitest-environment happy-dom
import { act } from "react";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { loadCatalogues } from "../../../i18n/catalogues";
import { installNativeMock, type NativeMock } from "../../../testing/nativeMock";
import { renderDom, settle, textOf, type Rendered } from "../../../testing/renderDom";
import WorkspaceBrowserExtension from "./WorkspaceBrowserExtension";

let mock: NativeMock;
let rendered: Rendered | null = null;
beforeAll(() => loadCatalogues("en", ["ws"]));
beforeEach(() => {
  mock = installNativeMock();
});
afterEach(async () => {
  await rendered?.unmount();
  rendered = null;
  mock.remove();
});

async function pane() {
  const onClose = vi.fn();
  rendered = await renderDom(<WorkspaceBrowserExtension label="Studio" inert={false} onClose={onClose} />);
  const container = rendered.container;
  const field = container.querySelector<HTMLInputElement>("input")!;
  const openAddress = async (text: string) => {
    await act(async () => {
      const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")!.set!;
      setter.call(field, text);
      field.dispatchEvent(new Event("input", { bubbles: true }));
    });
    await act(async () => container.querySelector("form")!.requestSubmit());
  };
  const button = (label: string) => container.querySelector<HTMLButtonElement>(`button[aria-label="${label}"]`)!;
  return { container, openAddress, button, onClose };
}

describe("WorkspaceBrowserExtension", () => {
  it("opens a local address in a sandboxed frame and keeps it when a refused address follows", async () => {
    const { container, openAddress } = await pane();
    expect(textOf(container.querySelector(".browser-empty-title"))).toBe("Keep chatting beside your preview");
    await openAddress("http://localhost:5173/app");
    const frame = container.querySelector("iframe")!;
    expect(frame.getAttribute("src")).toBe("http://localhost:5173/app");
    expect(frame.getAttribute("sandbox")).toBe("allow-scripts allow-forms allow-popups");
    expect(frame.getAttribute("referrerpolicy")).toBe("no-referrer");

    await openAddress("http://me@localhost:5173/");
    expect(textOf(container.querySelector("[role=alert]"))).toBe("Enter a local HTTP or HTTPS address without credentials.");
    expect(container.querySelector("iframe")).toBe(frame);
    await openAddress("https://localhost:8443/");
    expect(container.querySelector("[role=alert]")).toBeNull();
  });

  it("says so when the text is no address at all, rather than leaving it to the browser's own check", async () => {
    const { container, openAddress } = await pane();
    expect(container.querySelector("form")!.noValidate).toBe(true);
    await openAddress("hello world");
    expect(textOf(container.querySelector("[role=alert]"))).toBe("Enter a local HTTP or HTTPS address without credentials.");
    expect(container.querySelector("iframe")).toBeNull();
  });

  it("rebuilds the frame on reload, and once more when the same address is opened after a reload", async () => {
    const { container, openAddress, button } = await pane();
    expect(button("Reload preview").disabled).toBe(true);
    await openAddress("http://127.0.0.1:3000/");
    const first = container.querySelector("iframe");
    await openAddress("http://127.0.0.1:3000/");
    expect(container.querySelector("iframe")).toBe(first);
    await act(async () => button("Reload preview").click());
    const reloaded = container.querySelector("iframe");
    expect(reloaded).not.toBe(first);
    await openAddress("http://127.0.0.1:3000/");
    expect(container.querySelector("iframe")).not.toBe(reloaded);
  });

  it("asks the desktop to widen the window each time it widens, never when it restores", async () => {
    mock.script("ensure_extension_window_width", { reject: "main window is not on an available monitor" });
    const { container, button, onClose } = await pane();
    const widenings = () => mock.commands().filter((command) => command === "ensure_extension_window_width").length;
    await act(async () => button("Widen right panel").click());
    await settle();
    expect(container.querySelector(".browser-pane")?.getAttribute("data-expanded")).toBe("true");
    expect(widenings()).toBe(1);
    await act(async () => button("Restore panel width").click());
    expect(widenings()).toBe(1);
    await act(async () => button("Widen right panel").click());
    expect(widenings()).toBe(2);
    await act(async () => button("Close browser preview").click());
    expect(onClose).toHaveBeenCalledTimes(1);
  });
});
