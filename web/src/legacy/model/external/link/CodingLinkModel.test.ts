import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { EngineClient } from "../../../engine";
import type { EngineEvent } from "../../../engine/events";
import { CodingLinkModel, CodingPickerModel, linkOffered } from "./CodingLinkModel";
import { LINK_TIMEOUT_MS } from "./linkRules";

type Call = unknown[];
const answering = (impl: (...args: Call) => unknown) => vi.fn(async (...args: Call): Promise<unknown> => impl(...args));

function fakeClient() {
  let listener: ((event: EngineEvent) => void) | null = null;
  const client = {
    onServerEvent: (next: (event: EngineEvent) => void) => ((listener = next), () => (listener = null)),
    getConversationCodingLink: answering(() => ({ link: { title: "Billing", sourceId: "codex", revision: 4 }, available: false })),
    setConversationCodingLink: answering(() => ({ link: null })),
    listExternalSessions: answering((query) => {
      const { sourceId, cursor } = query as { sourceId: string; cursor?: string };
      if (sourceId === "claude") throw new Error("down");
      if (sourceId === "runtime") return null;
      return { sessions: [{ id: cursor ? "cx-2" : "cx-1", sourceId, state: "idle" }], page: { nextCursor: cursor ? null : "30" } };
    }),
    supports: () => true,
    supportsFeature: () => true,
  };
  return { client, emit: (event: EngineEvent) => listener?.(event) };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("a conversation's coding link", () => {
  it("is offered only in the personal Space of an engine with both methods and delegated interaction", () => {
    const { client } = fakeClient();
    expect(linkOffered(client as unknown as EngineClient, true)).toBe(true);
    expect(linkOffered(client as unknown as EngineClient, false)).toBe(false);
    expect(linkOffered({ ...client, supportsFeature: () => false } as unknown as EngineClient, true)).toBe(false);
  });

  it("reads the link, and again when the engine says this conversation's link changed", async () => {
    const { client, emit } = fakeClient();
    const model = new CodingLinkModel(client as unknown as EngineClient, "c1", "timed out");
    model.start();
    await vi.advanceTimersByTimeAsync(0);
    expect(model.getSnapshot().view).toEqual({ link: { title: "Billing", sourceId: "codex", revision: 4 }, available: false });
    emit({ method: "event.session_changed", sessionId: "other", change: "coding_link_changed" });
    emit({ method: "event.session_changed", sessionId: "c1", change: "title_changed" });
    emit({ method: "event.session_changed", sessionId: "c1", change: "coding_link_changed" });
    expect(client.getConversationCodingLink).toHaveBeenCalledTimes(2);
    model.stop();
  });

  it("warns after 15 seconds without an answer and stays usable", async () => {
    const { client } = fakeClient();
    client.getConversationCodingLink.mockImplementation(() => new Promise(() => {}));
    const model = new CodingLinkModel(client as unknown as EngineClient, "c1", "timed out");
    model.start();
    await vi.advanceTimersByTimeAsync(LINK_TIMEOUT_MS - 1);
    expect(model.getSnapshot()).toMatchObject({ reading: true, readFailed: false });
    await vi.advanceTimersByTimeAsync(1);
    expect(model.getSnapshot()).toMatchObject({ reading: false, readFailed: true });
    model.stop();
  });

  it("disconnects with a null target and the current revision", async () => {
    const { client } = fakeClient();
    const model = new CodingLinkModel(client as unknown as EngineClient, "c1", "timed out");
    model.start();
    await vi.advanceTimersByTimeAsync(0);
    await model.change(null);
    expect(client.setConversationCodingLink).toHaveBeenCalledWith("c1", null, 4);
    expect(model.getSnapshot().view.link).toBeNull();
    model.stop();
  });

  it("lists three sources at once, names those that failed and pages one source further", async () => {
    const { client } = fakeClient();
    const picker = new CodingPickerModel(client as unknown as EngineClient, "timed out");
    await picker.list();
    expect(client.listExternalSessions.mock.calls.map(([query]) => query)).toEqual([
      { sourceId: "codex", limit: 30 },
      { sourceId: "claude", limit: 30 },
      { sourceId: "runtime", limit: 30 },
    ]);
    expect(picker.getSnapshot()).toMatchObject({ failedSources: ["claude", "runtime"], cursors: { codex: "30" } });
    await picker.loadMore("codex");
    expect(picker.getSnapshot().sessions.map((session) => session.id)).toEqual(["cx-1", "cx-2"]);
    expect(picker.getSnapshot().cursors).toEqual({});
  });
});
