// The plugin panel's drafts, proposal and lock. Permissions change only by a
// proposal the user confirms; an unconfirmed write leaves the panel
// "unknown" (locked) until a reload shows what the Core actually saved.

import type { ExtensionChange, ExtensionProposal } from "../../../model/extensionOperations";
import type { ExtensionSource, ExtensionView } from "../../../core/extensionView";

export interface Choice {
  readonly enabled: boolean;
  readonly allowedTools: readonly string[];
}

export type PanelMode = "workspace" | "agent";

export interface PanelState {
  readonly view: ExtensionView | null;
  readonly drafts: Readonly<Record<string, Choice>>;
  readonly proposal: ExtensionProposal | null;
  readonly unknown: boolean;
  readonly loading: boolean;
  readonly saving: boolean;
  readonly reviewOpen: boolean;
  readonly notice: string | null;
}

export const INITIAL_PANEL: PanelState = {
  view: null,
  drafts: {},
  proposal: null,
  unknown: false,
  loading: false,
  saving: false,
  reviewOpen: false,
  notice: null,
};

export function savedChoice(source: ExtensionSource, mode: PanelMode): Choice {
  if (mode === "workspace") return { enabled: source.enabled, allowedTools: [...source.allowedTools].sort() };
  return { enabled: source.assignmentEnabled ?? false, allowedTools: [...(source.assignedTools ?? [])].sort() };
}

const same = (a: Choice, b: Choice) => JSON.stringify(a) === JSON.stringify(b);

export function draftOf(state: PanelState, source: ExtensionSource, mode: PanelMode): Choice {
  return state.drafts[source.sourceId] ?? savedChoice(source, mode);
}

export function isUnsaved(state: PanelState, source: ExtensionSource, mode: PanelMode): boolean {
  return !same(draftOf(state, source, mode), savedChoice(source, mode));
}

export function anyUnsaved(state: PanelState, mode: PanelMode): boolean {
  return (state.view?.sources ?? []).some((source) => isUnsaved(state, source, mode));
}

export function isLocked(state: PanelState, supported: boolean): boolean {
  return !supported || state.loading || state.saving || state.reviewOpen || state.unknown || !state.view || state.view.readOnly || state.proposal !== null;
}

export function canReviewChange(state: PanelState, source: ExtensionSource, mode: PanelMode, supported: boolean): boolean {
  return !isLocked(state, supported) && (isUnsaved(state, source, mode) || source.status === "needs-review");
}

// A new view becomes the saved choices; after a change of one source the
// other sources keep what the user was still editing.
export function withView(state: PanelState, view: ExtensionView, mode: PanelMode, keepOthersBut?: string): PanelState {
  const drafts: Record<string, Choice> = {};
  for (const source of view.sources) {
    const kept = keepOthersBut !== undefined && source.sourceId !== keepOthersBut ? state.drafts[source.sourceId] : undefined;
    drafts[source.sourceId] = kept ?? savedChoice(source, mode);
  }
  return { ...state, view, drafts, proposal: null, unknown: false, loading: false, saving: false };
}

export function withDraft(state: PanelState, source: ExtensionSource, mode: PanelMode, choice: Choice, supported: boolean): PanelState {
  if (isLocked(state, supported)) return state;
  if (mode === "agent") {
    // A colleague only gets what the workspace allows, but can always lose access.
    const turningOn = choice.enabled && !draftOf(state, source, mode).enabled;
    if (turningOn && !source.workspaceEnabled) return state;
    choice = { ...choice, allowedTools: choice.allowedTools.filter((tool) => source.allowedTools.includes(tool)) };
  }
  return { ...state, drafts: { ...state.drafts, [source.sourceId]: { enabled: choice.enabled, allowedTools: [...new Set(choice.allowedTools)].sort() } } };
}

export function changeFor(source: ExtensionSource, choice: Choice, view: ExtensionView): ExtensionChange {
  const base = { sourceId: source.sourceId, sourceRevision: source.sourceRevision, enabled: choice.enabled, allowedTools: [...choice.allowedTools].sort() };
  if (view.agentId === undefined) return { target: "workspace", ...base };
  return { target: "agent", agentId: view.agentId, agentEpoch: view.agentEpoch, ...base };
}

export const failedWrite = (state: PanelState): PanelState => ({
  ...state,
  proposal: null,
  saving: false,
  unknown: true,
  notice: "ws.extensions.saveUnknown",
});
