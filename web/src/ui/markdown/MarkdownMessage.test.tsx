// @vitest-environment jsdom
import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installNativeMock, type NativeMock } from "../../testing/nativeMock";
import { renderDom, settle, textOf, waitFor, type Rendered } from "../../testing/renderDom";
import type { LoadResult, MediaSource } from "../media/mediaTypes";
import { MarkdownMessage } from "./MarkdownMessage";
import { renderMarkdown } from "./renderMarkdown";

let mock: NativeMock;
let rendered: Rendered | null = null;
beforeEach(() => {
  mock = installNativeMock();
});
afterEach(async () => {
  await rendered?.unmount();
  rendered = null;
  mock.remove();
  vi.useRealTimers();
});

const labels = { copyCodeLabel: "Copy code", copiedLabel: "Copied", copyFailedLabel: "Could not copy" };
const ITEM = { id: "ab".repeat(32), mime: "image/png", bytes: 2048 };

function source(scope = "s1", describe = vi.fn(async (_path: string, _scope: string): Promise<LoadResult> => ({ state: "ready", media: ITEM }))) {
  return { media: { mediaScope: scope, describeMedia: describe } satisfies MediaSource, describe };
}

describe("MarkdownMessage", () => {
  it("opens only web links outside, and never lets a link navigate the page", async () => {
    rendered = await renderDom(<MarkdownMessage text="[site](https://a.test/x) [mail](mailto:a@b.test) [doc](/tmp/plan.doc)" {...labels} />);
    const links = [...rendered.container.querySelectorAll("a")];
    const outcomes = links.map((link) => link.dispatchEvent(new MouseEvent("click", { bubbles: true, cancelable: true })));
    expect(outcomes).toEqual([false, false, false]);
    await settle();
    expect(mock.calls.filter((call) => call.command === "plugin:opener|open_url").map((call) => call.args)).toEqual([{ url: "https://a.test/x" }]);
  });

  it("shows a message rendered before in full wherever it mounts again, each with its own copy button", async () => {
    const text = "**Twice** shown\n\n```\nx = 1\n```";
    rendered = await renderDom(
      <>
        <MarkdownMessage text={text} {...labels} />
        <MarkdownMessage text={text} {...labels} />
        <MarkdownMessage text={text} {...labels} />
      </>,
    );
    const messages = [...rendered.container.querySelectorAll(".markdown-message")];
    expect(messages.map((message) => message.querySelector("strong")?.textContent)).toEqual(["Twice", "Twice", "Twice"]);
    expect(messages.map((message) => message.querySelectorAll(".markdown-copy").length)).toEqual([1, 1, 1]);
  });

  it("gives each code block a copy button that reports the outcome for a while", async () => {
    const writeText = vi.fn(async () => {});
    Object.defineProperty(navigator, "clipboard", { value: { writeText }, configurable: true });
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    rendered = await renderDom(<MarkdownMessage text={"```\nnpm ci\n```"} {...labels} />);
    const button = rendered.container.querySelector<HTMLButtonElement>("pre .markdown-copy")!;
    expect(button.getAttribute("aria-label")).toBe("Copy code");
    await act(async () => button.click());
    expect(writeText).toHaveBeenCalledWith("npm ci\n");
    expect(button.textContent).toBe("Copied");
    await act(async () => vi.advanceTimersByTime(1_600));
    expect(button.textContent).toBe("Copy code");
  });

  it("shows the raw text, as text, when sanitising leaves nothing", async () => {
    rendered = await renderDom(<MarkdownMessage text="<script>x()</script>" {...labels} />);
    expect(rendered.container.querySelector("script")).toBeNull();
    expect(rendered.container.querySelector(".markdown-plain")?.textContent).toBe("<script>x()</script>");
  });

  it("previews the first 64 local media and labels the rest unavailable", async () => {
    const { media, describe } = source();
    const text = Array.from({ length: 66 }, (_, index) => `![i${index}](/tmp/${index % 2}.png)`).join(" ");
    rendered = await renderDom(<MarkdownMessage text={text} {...labels} media={media} mediaUnavailableLabel="Unable to display" />);
    await settle();
    expect(rendered.container.querySelectorAll(".media-card")).toHaveLength(64);
    expect([...rendered.container.querySelectorAll(".markdown-unavailable")].map(textOf)).toEqual(["Unable to display", "Unable to display"]);
    // One load per path.
    expect(describe.mock.calls.map((call) => call[0]).sort()).toEqual(["/tmp/0.png", "/tmp/1.png"]);
  });

  it("registers media with a source that cannot describe, and fails without a source", async () => {
    const registerMedia = vi.fn(async () => ITEM);
    rendered = await renderDom(<MarkdownMessage text="![a](/tmp/a.png)" {...labels} media={{ mediaScope: "s", registerMedia }} />);
    await settle();
    expect(registerMedia).toHaveBeenCalledWith("/tmp/a.png", "s");
    expect(rendered.container.querySelector(".media-card img")?.getAttribute("src")).toBe(`tavo-media://localhost/${ITEM.id}`);
    await rendered.unmount();

    rendered = await renderDom(<MarkdownMessage text="![a](/tmp/a.png)" {...labels} />);
    await settle();
    expect(textOf(rendered.container.querySelector(".media-failure-title"))).toBe("Couldn’t load image");
  });

  it("renders a very long message in the background to the same sanitised HTML", async () => {
    // Just past the background threshold: the test DOM's sanitising grows faster than linearly with the text.
    const text = Array.from({ length: 1000 }, (_, index) => `Paragraph ${index} with [a link](https://a.test/${index}) <b onmouseover="alert(1)">b</b>`).join("\n\n");
    expect(text.length).toBeGreaterThan(64 * 1024);
    rendered = await renderDom(<MarkdownMessage text={text} {...labels} />);
    const body = await waitFor(() => rendered!.container.querySelector(".markdown-message:not([aria-busy])"), 15_000);
    expect(body.innerHTML).toBe(renderMarkdown(text));
    expect(body.querySelectorAll("p")).toHaveLength(1000);
    expect(body.querySelector("[onmouseover]")).toBeNull();
  }, 30_000);
});
