// How far the renderer got on this page load; the boot page's timer listens.

export type RendererState = "booting" | "ready" | "recovery";

export const RENDERER_READY_EVENT = "tavo-renderer-ready";
export const RENDERER_RECOVERY_EVENT = "tavo-renderer-recovery";
export const CRASH_DRAFT_UPDATED_EVENT = "tavo-crash-draft-updated";

declare global {
  var __TAVO_RENDERER_STATE__: RendererState | undefined;
}

export function setRendererState(state: RendererState): void {
  globalThis.__TAVO_RENDERER_STATE__ = state;
  document.documentElement.dataset.tavoRenderer = state;
  window.dispatchEvent(new Event(state === "ready" ? RENDERER_READY_EVENT : RENDERER_RECOVERY_EVENT));
}
