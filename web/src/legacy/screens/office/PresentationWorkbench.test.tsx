// @vitest-environment happy-dom
import { act } from "react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { loadLegacyDictionary } from "../../../i18n";
import { renderDom, type Rendered } from "../../../testing/renderDom";
import { readDetails } from "../../model/office/officeRecords";
import { LAYOUT_MESSAGE, readLayoutMessage } from "./frameBridge";
import { PresentationWorkbench, type PresentationWorkbenchProps } from "./PresentationWorkbench";

const details = readDetails({
  artifact: { artifactId: "deck", title: "Plan", kind: "presentation" },
  currentRevision: { revisionId: "rev-1" },
  content: { extension: ".kpres", sha256: "d" },
  project: { title: "Plan", slides: [{ id: "s1", takeawayTitle: "One", claim: "c", blocks: [{ id: "b1", type: "text", literal: "x" }] }] },
});

let rendered: Rendered | null = null;
beforeAll(() => loadLegacyDictionary("en"));
afterEach(async () => {
  await rendered?.unmount();
  rendered = null;
  vi.useRealTimers();
});

async function show(change: Partial<PresentationWorkbenchProps> = {}) {
  const props: PresentationWorkbenchProps = {
    details,
    previewHtml: "<p>saved</p>",
    locale: "en",
    loading: false,
    saving: false,
    verifying: false,
    exporting: false,
    validationReport: null,
    exportReceipt: null,
    onRenderDraft: async () => "<p>draft</p>",
    onSave: async () => true,
    onDirtyChange: () => undefined,
    onVerify: () => undefined,
    onExport: () => undefined,
    onImportAnother: () => undefined,
    onChooseImage: async () => null,
    ...change,
  };
  rendered = await renderDom(<PresentationWorkbench {...props} />);
  return rendered.container;
}

async function type(container: HTMLElement, label: string, value: string) {
  const field = [...container.querySelectorAll("label")].find((entry) => entry.textContent?.startsWith(label))!.querySelector("input")!;
  await act(async () => {
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")!.set!.call(field, value);
    field.dispatchEvent(new Event("input", { bubbles: true }));
  });
}

const frameSource = (container: HTMLElement) => container.querySelector("iframe")?.getAttribute("srcdoc") ?? "";
const later = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));

describe("the presentation workbench", () => {
  it("renders the draft 280 ms after the last edit and shows only the newest answer", async () => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    const answers: Array<(html: string) => void> = [];
    const onRenderDraft = vi.fn(() => new Promise<string>((resolve) => answers.push(resolve)));
    const onDirtyChange = vi.fn();
    const container = await show({ onRenderDraft, onDirtyChange });
    expect(frameSource(container)).toContain("<p>saved</p>");
    await type(container, "Deck title", "A");
    await later(200);
    await type(container, "Deck title", "AB");
    await later(279);
    expect(onRenderDraft).not.toHaveBeenCalled();
    await later(1);
    expect(onRenderDraft.mock.calls).toEqual([[expect.objectContaining({ title: "AB" })]]);
    await type(container, "Deck title", "ABC");
    await later(280);
    await act(async () => answers[1]!("<p>newest</p>"));
    await act(async () => answers[0]!("<p>older</p>"));
    expect(frameSource(container)).toContain("<p>newest</p>");
    expect(onDirtyChange.mock.calls).toEqual([[true]]);
  });

  it("sandboxes the frame without the page's origin and takes layout results only from it", async () => {
    const container = await show();
    const frame = container.querySelector("iframe")!;
    expect(frame.getAttribute("sandbox")).toBe("allow-scripts allow-modals");
    expect(frameSource(container)).toContain("tavo:presentation-layout");
    const report = { type: LAYOUT_MESSAGE, slides: [{ layoutStatus: "ok", slide: "1", slideId: "s1" }] };
    const section = container.querySelector(".presentation-workbench")!;
    await act(async () => window.dispatchEvent(new MessageEvent("message", { data: report, source: window })));
    expect(section.getAttribute("data-layout")).toBe("unchecked");
    await act(async () => window.dispatchEvent(new MessageEvent("message", { data: report, source: frame.contentWindow })));
    expect(section.getAttribute("data-layout")).toBe("ok");
  });

  it.each([
    ["another message", { type: "other" }, undefined],
    ["slides that are not a list", { type: LAYOUT_MESSAGE, slides: "x" }, null],
    ["a slide field of the wrong type", { type: LAYOUT_MESSAGE, slides: [{ layoutStatus: 1 }] }, null],
    ["well-formed slides", { type: LAYOUT_MESSAGE, slides: [{ layoutStatus: "fail", slide: "2", extra: true }] }, [{ layoutStatus: "fail", slide: "2" }]],
  ])("reads %s from the frame", (_, data, slides) => {
    const read = readLayoutMessage(data);
    if (Array.isArray(slides)) expect(read).toMatchObject(slides);
    else expect(read).toBe(slides);
  });
});
