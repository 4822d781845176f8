// The change log is read while someone can see it: at once when the
// Workspace is ready, then every few seconds and whenever the page becomes
// visible again, never while the page is hidden.

import type { CollaborationModel } from "./CollaborationModel";

export const SYNC_INTERVAL_MS = 5000;

/** Starts following the model; answers the function that stops it. */
export function syncWhileVisible(model: CollaborationModel, page: Document = document): () => void {
  let timer: ReturnType<typeof setInterval> | null = null;
  const visible = () => page.visibilityState === "visible";
  const tick = () => {
    if (visible() && model.getSnapshot().phase === "ready") void model.sync();
  };
  const follow = () => {
    const ready = model.getSnapshot().phase === "ready";
    if (ready && timer === null) {
      timer = setInterval(tick, SYNC_INTERVAL_MS);
      tick();
    } else if (!ready && timer !== null) {
      clearInterval(timer);
      timer = null;
    }
  };
  const unsubscribe = model.subscribe(follow);
  page.addEventListener("visibilitychange", tick);
  follow();
  return () => {
    unsubscribe();
    page.removeEventListener("visibilitychange", tick);
    if (timer !== null) clearInterval(timer);
  };
}
