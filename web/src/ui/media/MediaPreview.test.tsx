// @vitest-environment happy-dom
import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installNativeMock, type NativeMock } from "../../testing/nativeMock";
import { renderDom, settle, textOf, type Rendered } from "../../testing/renderDom";
import { MediaPreview, type MediaKind } from "./MediaPreview";
import type { LoadResult, MediaSource } from "./mediaTypes";

let mock: NativeMock;
let rendered: Rendered | null = null;
beforeEach(() => {
  mock = installNativeMock();
});
afterEach(async () => {
  await rendered?.unmount();
  rendered = null;
  mock.remove();
});

const ID = "cd".repeat(32);

async function preview(result: LoadResult | Promise<LoadResult>, kind: MediaKind = "image", path = "/w/shots/clip.mp4", media?: MediaSource) {
  const load = vi.fn(() => Promise.resolve(result));
  rendered = await renderDom(<MediaPreview source={path} alt="" kind={kind} media={media} scope="s" locale="en" load={load} />);
  await settle();
  return { container: rendered.container, load };
}

const buttons = (container: HTMLElement) => [...container.querySelectorAll("button")].map((button) => ({ text: textOf(button), disabled: button.disabled }));

describe("MediaPreview", () => {
  it("captions a ready video with its subtype and size", async () => {
    const { container } = await preview({ state: "ready", media: { id: ID, mime: "video/mp4", bytes: 20_971_520 } }, "video");
    const video = container.querySelector("video")!;
    expect(video.getAttribute("src")).toBe(`tavo-media://localhost/${ID}`);
    Object.defineProperty(video, "duration", { value: 75.4 });
    await act(async () => video.dispatchEvent(new Event("loadedmetadata")));
    expect(textOf(container.querySelector(".media-caption .media-size"))).toBe("MP4 · 20.0 MB");
    expect(textOf(container.querySelector(".media-play"))).toBe("▶1:15");
    expect(textOf(container.querySelector(".media-name"))).toBe("clip.mp4");
  });

  it("shows a document as a file card that opens and reveals through the desktop", async () => {
    const { container } = await preview({ state: "ready", media: { id: ID, mime: "text/plain", bytes: 300 } }, "file", "/w/notes.txt");
    expect(textOf(container.querySelector(".media-file-badge"))).toBe("TXT");
    expect(textOf(container.querySelector(".media-size"))).toBe("1 KB");
    mock.script("workspace_file_open", { reject: "Cannot open file" });
    await act(async () => (container.querySelector(".media-file-card button") as HTMLButtonElement).click());
    await settle();
    expect(mock.calls.find((call) => call.command === "workspace_file_open")?.args).toEqual({ id: ID });
    expect(textOf(container.querySelector(".media-notice"))).toBe("File unavailable");
  });

  it("labels a GIF once it has loaded, and reveals it", async () => {
    const { container } = await preview({ state: "ready", media: { id: ID, mime: "image/gif", bytes: 10 } }, "image", "/w/a.gif");
    expect(container.querySelector(".media-gif")).toBeNull();
    await act(async () => container.querySelector("img")!.dispatchEvent(new Event("load")));
    expect(textOf(container.querySelector(".media-gif"))).toBe("GIF");
    await act(async () => [...container.querySelectorAll<HTMLButtonElement>(".media-caption button")].at(-1)!.click());
    await settle();
    expect(mock.calls.find((call) => call.command === "workspace_media_reveal")?.args).toEqual({ id: ID });
  });

  it.each<[string, LoadResult, string, Array<{ text: string; disabled: boolean }>]>([
    ["a linked file", { state: "failed", reason: "symlink" }, "Linked files cannot be previewed directly. Select the original file.", [{ text: "Locate…", disabled: false }, { text: "Show in folder", disabled: true }]],
    ["a file outside the Workspace", { state: "outside" }, "Can’t show this here: the file isn’t in the workspace or a registered project.", [{ text: "Show in folder", disabled: true }]],
    ["a moved file", { state: "missing" }, "File moved or deleted", [{ text: "Locate…", disabled: false }, { text: "Show in folder", disabled: true }]],
    ["a failed load", { state: "failed" }, "Couldn’t load image", [{ text: "Retry", disabled: false }, { text: "Show in folder", disabled: true }]],
  ])("offers the right way out of %s", async (_name, result, title, actions) => {
    const { container } = await preview(result, "image", "/w/a.png");
    expect(textOf(container.querySelector(".media-failure-title"))).toBe(title);
    expect(buttons(container.querySelector(".media-failure-actions")!)).toEqual(actions);
  });

  it("retries a failed load with the retry flag, and locates a moved file", async () => {
    const { container, load } = await preview({ state: "failed" }, "image", "/w/a.png");
    await act(async () => container.querySelector<HTMLButtonElement>(".media-failure-actions button")!.click());
    await settle();
    expect(load.mock.calls).toEqual([["/w/a.png", false], ["/w/a.png", true]]);
    await rendered!.unmount();

    const moved = await preview({ state: "missing" }, "image", "/w/gone.png");
    expect(textOf(moved.container.querySelector(".media-failure-line"))).toBe("Was at: /w/gone.png");
    mock.script("plugin:dialog|open", { answer: "/w/found.png" });
    await act(async () => moved.container.querySelector<HTMLButtonElement>(".media-failure-actions button")!.click());
    await settle();
    expect(moved.load.mock.calls.at(-1)).toEqual(["/w/found.png", true]);
    const dialog = mock.calls.find((call) => call.command === "plugin:dialog|open")!.args as { options: { filters: Array<{ name: string }> } };
    expect(dialog.options.filters[0]!.name).toBe("Locate…");
  });

  it("changes nothing when the conversation moved on while it loaded", async () => {
    let answer!: (result: LoadResult) => void;
    const media = { mediaScope: "s" };
    const { container } = await preview(new Promise<LoadResult>((resolve) => (answer = resolve)), "image", "/w/a.png", media);
    media.mediaScope = "other";
    await act(async () => answer({ state: "missing" }));
    await settle();
    expect(container.querySelector(".media-failure")).toBeNull();
    expect(container.querySelector(".media-card")?.getAttribute("data-phase")).toBe("loading");
  });
});
