import { describe, expect, it } from "vitest";
import type { ExtensionSource, ExtensionView } from "../../../core/extensionView";
import { canReviewChange, changeFor, failedWrite, INITIAL_PANEL, isLocked, withDraft, withView, type PanelState } from "./extensionDrafts";

const source = (id: string, change: Partial<ExtensionSource> = {}): ExtensionSource => ({
  sourceId: id,
  sourceRevision: `${id}-r1`,
  name: id,
  executableSummary: "",
  description: "",
  kind: "workspace",
  transport: "stdio",
  status: "ready",
  enabled: false,
  workspaceEnabled: false,
  assignedAgentCount: 0,
  allowedTools: [],
  tools: [
    { toolId: "read", name: "Read", description: "" },
    { toolId: "write", name: "Write", description: "" },
  ],
  ...change,
});

const view = (sources: ExtensionSource[], change: Partial<ExtensionView> = {}): ExtensionView => ({
  workspaceId: "w1",
  resourceGeneration: "g1",
  revision: 4,
  readOnly: false,
  sources,
  ...change,
});

const loaded = (sources: ExtensionSource[], change: Partial<ExtensionView> = {}) => withView(INITIAL_PANEL, view(sources, change), "workspace");

describe("plugin drafts and proposals", () => {
  it("offers a review only for an edited source or one that needs review again", () => {
    let state = loaded([source("a"), source("b", { status: "needs-review" }), source("c")]);
    const [a, b, c] = state.view!.sources as [ExtensionSource, ExtensionSource, ExtensionSource];
    expect([a, b, c].map((entry) => canReviewChange(state, entry, "workspace", true))).toEqual([false, true, false]);
    state = withDraft(state, a, "workspace", { enabled: true, allowedTools: ["write", "read"] }, true);
    expect(canReviewChange(state, a, "workspace", true)).toBe(true);
    expect(changeFor(a, state.drafts.a!, state.view!)).toEqual({ target: "workspace", sourceId: "a", sourceRevision: "a-r1", enabled: true, allowedTools: ["read", "write"] });
  });

  it.each<[string, Partial<PanelState>, boolean]>([
    ["a loaded view", {}, false],
    ["a pending proposal", { proposal: { proposalId: "p" } as never }, true],
    ["an unknown write", { unknown: true }, true],
    ["an open review", { reviewOpen: true }, true],
    ["saving", { saving: true }, true],
  ])("locks for %s", (_name, change, locked) => {
    const state = { ...loaded([source("a")]), ...change };
    expect(isLocked(state, true)).toBe(locked);
    const next = withDraft(state, state.view!.sources[0]!, "workspace", { enabled: true, allowedTools: [] }, true);
    expect(next === state).toBe(locked);
  });

  it("locks a read-only view and an unsupported Core", () => {
    expect(isLocked(loaded([source("a")], { readOnly: true }), true)).toBe(true);
    expect(isLocked(loaded([source("a")]), false)).toBe(true);
  });

  it("keeps the other sources' drafts after one source's change is confirmed", () => {
    let state = loaded([source("a"), source("b")]);
    state = withDraft(state, state.view!.sources[0]!, "workspace", { enabled: true, allowedTools: ["read"] }, true);
    state = withDraft(state, state.view!.sources[1]!, "workspace", { enabled: true, allowedTools: ["write"] }, true);
    const confirmed = view([source("a", { enabled: true, allowedTools: ["read"] }), source("b")], { revision: 5 });
    const after = withView(state, confirmed, "workspace", "a");
    expect(after.drafts).toEqual({ a: { enabled: true, allowedTools: ["read"] }, b: { enabled: true, allowedTools: ["write"] } });
    expect(canReviewChange(after, after.view!.sources[1]!, "workspace", true)).toBe(true);
  });

  it("a failed write drops the proposal and stays unknown until a reload", () => {
    const state = failedWrite({ ...loaded([source("a")]), proposal: { proposalId: "p" } as never, saving: true });
    expect(state).toMatchObject({ proposal: null, unknown: true, notice: "ws.extensions.saveUnknown" });
    expect(isLocked(withView(state, view([source("a")]), "workspace"), true)).toBe(false);
  });

  describe("for a colleague", () => {
    const agentView = (sources: ExtensionSource[]) => withView(INITIAL_PANEL, view(sources, { agentId: "ag", agentEpoch: 2 }), "agent");

    it("cannot switch on a source the workspace has not enabled, but can switch one off", () => {
      const off = agentView([source("a", { workspaceEnabled: false, assignmentEnabled: true })]);
      const a = off.view!.sources[0]!;
      expect(withDraft(off, a, "agent", { enabled: false, allowedTools: [] }, true).drafts.a!.enabled).toBe(false);
      const later = withDraft(off, a, "agent", { enabled: false, allowedTools: [] }, true);
      expect(withDraft(later, a, "agent", { enabled: true, allowedTools: [] }, true)).toBe(later);
    });

    it("ticks only tools the workspace allows and proposes for the colleague", () => {
      const state = agentView([source("a", { workspaceEnabled: true, enabled: true, allowedTools: ["read"] })]);
      const a = state.view!.sources[0]!;
      const next = withDraft(state, a, "agent", { enabled: true, allowedTools: ["read", "write"] }, true);
      expect(changeFor(a, next.drafts.a!, next.view!)).toEqual({ target: "agent", agentId: "ag", agentEpoch: 2, sourceId: "a", sourceRevision: "a-r1", enabled: true, allowedTools: ["read"] });
    });
  });
});
