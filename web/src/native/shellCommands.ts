// Commands of the desktop shell itself.

import { isBoolean } from "./answerShapes";
import { invoke, invokeChecked } from "./bridge";

/** Tells the shell the first screen is on the page; the answer carries nothing. */
export async function rendererReady(): Promise<void> {
  await invoke("renderer_ready");
}

/** Shows `count` on the launcher badge; null clears it. */
export async function setBadge(count: number | null): Promise<void> {
  await invoke("set_badge", { count });
}

/** Widens the calling window for a wide pane; true when it was widened. */
export function ensureExtensionWindowWidth(): Promise<boolean> {
  return invokeChecked("ensure_extension_window_width", undefined, isBoolean);
}
