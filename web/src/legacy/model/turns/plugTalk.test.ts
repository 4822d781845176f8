import { describe, expect, it, vi } from "vitest";
import { fakeLifecycle } from "../lifecycle/testing/fakeLifecycle";
import { plugTalk } from "./plugTalk";
import { TalkModel } from "./TalkModel";

describe("plugTalk", () => {
  it("routes the lifecycle's events, snapshots and resets to the talk model, keeping its other hooks", () => {
    const { lifecycle } = fakeLifecycle();
    const openSettings = lifecycle.hooks.openSettings;
    const windowReset = vi.fn();
    lifecycle.hooks = { ...lifecycle.hooks, resetEngineState: windowReset };
    const model = new TalkModel();
    plugTalk(lifecycle, model);
    lifecycle.hooks.dispatchEvent({ method: "event.text", sessionId: "s", delta: "hi" });
    expect(model.transcriptOf("s")).toEqual([{ kind: "text", text: "hi" }]);
    const waiting = { sessionId: "c", turnId: "t", parentSessionId: "s", expiresAt: "2999-01-01T00:00:00Z" };
    lifecycle.hooks.applySnapshot({ agentApprovals: [{ ...waiting, approvalId: "a", question: "?", interactionKind: "agent" }] });
    expect(model.state.delegatedApprovals.has("a")).toBe(true);
    model.patch({ queued: new Map([["s", [{ id: "p", text: "x", wireText: "x", recorded: false }]]]) });
    lifecycle.hooks.resetEngineState(true);
    expect(model.transcriptOf("s")).toEqual([]);
    expect(model.state.queued.get("s")).toHaveLength(1);
    expect(windowReset).toHaveBeenCalledWith(true);
    expect(lifecycle.hooks.openSettings).toBe(openSettings);
    expect(model.client).toBe(lifecycle.currentClient);
  });
});
