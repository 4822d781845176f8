// A safety net while a run is active: if no change notice arrives, the view
// is reread every few seconds so a lost notice cannot freeze the screen.

import type { WorkspaceView } from "../core/workspaceView";
import type { WorkspaceModelView } from "./modelView";

export const STALE_CHECK_MS = 3000;

export interface WatchedModel {
  readonly settingsOnly: boolean;
  readonly epoch: number;
  // True once the model's client is gone: nothing more can be read through it.
  readonly clientClosed: boolean;
  getSnapshot(): WorkspaceModelView;
  subscribe(listener: () => void): () => void;
  refreshInProgress(): boolean;
  refresh(): Promise<void>;
  subscribeAssistantPreview?(listener: () => void): () => void;
}

const ACTIVE_STATES = ["running", "draining"];

export function watchStaleConversation(model: WatchedModel): () => void {
  if (model.settingsOnly) return () => {};
  let timer: ReturnType<typeof setTimeout> | null = null;
  let stopped = false;
  let armedEpoch = -1;
  let armedView: WorkspaceView | null = null;
  let seenView = model.getSnapshot().workspace;
  let seenLoading = model.getSnapshot().loading;

  const shouldArm = () => {
    const view = model.getSnapshot();
    return !stopped && !model.clientClosed && !view.loading && ACTIVE_STATES.includes(view.workspace?.conversation.state ?? "");
  };
  const disarm = () => {
    if (timer !== null) clearTimeout(timer);
    timer = null;
  };
  const arm = () => {
    disarm();
    armedEpoch = model.epoch;
    armedView = model.getSnapshot().workspace;
    timer = setTimeout(() => void fire(), STALE_CHECK_MS);
  };
  const evaluate = () => {
    if (!shouldArm()) disarm();
    else if (timer === null) arm();
  };

  const fire = async () => {
    timer = null;
    if (!shouldArm()) return;
    const moved = model.epoch !== armedEpoch || model.getSnapshot().workspace !== armedView;
    if (moved || model.refreshInProgress()) {
      arm();
      return;
    }
    await model.refresh();
    if (timer === null && shouldArm()) arm();
  };

  const unsubscribe = model.subscribe(() => {
    const { workspace, loading } = model.getSnapshot();
    if (workspace === seenView && loading === seenLoading) return;
    seenView = workspace;
    seenLoading = loading;
    evaluate();
  });
  const stopPreview = model.subscribeAssistantPreview?.(evaluate) ?? (() => {});
  evaluate();

  return () => {
    stopped = true;
    disarm();
    unsubscribe();
    stopPreview();
  };
}
