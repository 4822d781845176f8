// @vitest-environment happy-dom
import { act } from "react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { loadCatalogues } from "../../../i18n/catalogues";
import { renderDom, settle, type Rendered } from "../../../testing/renderDom";
import type { AssistantPreviewRecord } from "../../core/previewRecord";
import { AG, ATTEMPT, GEN, RUN, SESSION, WS } from "../../testing/runRecords";
import { FakeConversationModel } from "../../testing/fakeConversationModel";
import { AssistantDraft } from "./AssistantDraft";

let rendered: Rendered | null = null;
let visibility: DocumentVisibilityState = "visible";
beforeAll(() => loadCatalogues("en", ["ws"]));
afterEach(async () => {
  await rendered?.unmount();
  rendered = null;
  vi.restoreAllMocks();
  visibility = "visible";
});

const preview = (seq: number, text: string): AssistantPreviewRecord => ({
  schemaVersion: 1, workspaceId: WS, resourceGeneration: GEN, agentId: AG, sessionId: SESSION, runId: RUN, attemptId: ATTEMPT,
  historyStart: 0, requestId: "r1", nativeTurnId: "turn-1", itemId: "item-1", seq, text, draft: true, evidenceVerified: false,
});

describe("AssistantDraft", () => {
  it("reports the first words once, and only when the page is visible and the draft on screen", async () => {
    vi.spyOn(document, "visibilityState", "get").mockImplementation(() => visibility);
    vi.spyOn(HTMLElement.prototype, "getBoundingClientRect").mockReturnValue({ top: 10, left: 10, bottom: 60, right: 300, width: 290, height: 50, x: 10, y: 10, toJSON: () => ({}) });
    visibility = "hidden";
    const model = new FakeConversationModel();
    model.preview = preview(1, "Work");
    let follows = 0;
    rendered = await renderDom(<AssistantDraft model={model} agent={null} follow={() => (follows += 1)} />);
    await settle();
    expect(rendered.container.querySelector(".transcript-bubble-draft")?.textContent).toBe("Work");
    expect(model.callsOf("paint")).toHaveLength(0);

    visibility = "visible";
    await act(async () => void document.dispatchEvent(new Event("visibilitychange")));
    await settle();
    expect(model.callsOf("paint")).toEqual([["paint", ATTEMPT]]);

    // A longer text of the same attempt follows the thread but is not reported again.
    model.preview = preview(2, "Working");
    model.set();
    await settle();
    window.dispatchEvent(new Event("scroll"));
    await settle();
    expect(model.callsOf("paint")).toHaveLength(1);
    expect(follows).toBe(2);
  });
});
