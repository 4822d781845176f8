// Small rules of the dock that the window and the screens share.
import type { DockMode, SurfaceTab } from "./surfaceTabs";

/** A pending approval or delegated card keeps the conversation beside the dock. */
export function effectiveMode(tab: SurfaceTab | null, pendingInteraction: boolean): DockMode {
  if (!tab || pendingInteraction) return "docked";
  return tab.mode;
}

/** The key of a panel being started; the length keeps "a:b" + "c" apart from "a" + "b:c". */
export const panelKey = (plugin: string, panelId: string): string => `${plugin.length}:${plugin}:${panelId}`;

/** The text the terminal tool sends into the conversation. */
export const runCommandText = (intro: string, command: string): string => `${intro}\n\n\`\`\`sh\n${command}\n\`\`\``;

/** Appends a tool's text to a draft, on its own line when the draft has text. */
export const appendToDraft = (draft: string, text: string): string => (draft === "" ? text : `${draft}\n${text}`);

const CONTROL_OR_SPACE = /[\u0000-\u001f\u007f\s]+/g;

/** A title from the engine on one line, at most 200 units. */
export function cleanTitle(value: unknown, fallback: string): string {
  const text = typeof value === "string" ? value.replace(CONTROL_OR_SPACE, " ").trim().slice(0, 200) : "";
  return text || fallback;
}

export function hasUnsavedChanges(tab: SurfaceTab | null): boolean {
  return tab?.dirty === true;
}
