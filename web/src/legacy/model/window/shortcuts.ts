// The window's keyboard shortcuts, with Control (or the command key) held.

import type { LegacyWindowModel } from "./LegacyWindowModel";

export type ShortcutAction = "chat" | "projects" | "automations" | "groups" | "settings" | "search";

const KEYS: Record<string, ShortcutAction> = { "1": "chat", "2": "projects", "3": "automations", "4": "groups", ",": "settings", f: "search" };

export function shortcutAction(event: Pick<KeyboardEvent, "key" | "ctrlKey" | "metaKey" | "altKey" | "shiftKey">): ShortcutAction | null {
  if (!(event.ctrlKey || event.metaKey) || event.altKey || event.shiftKey) return null;
  return KEYS[event.key.toLowerCase()] ?? null;
}

/** Runs a shortcut; search focus is the screen's, so it comes back as a call. */
export function runShortcut(model: LegacyWindowModel, action: ShortcutAction, focusSearch: () => void): void {
  if (action === "automations") model.openAutomations();
  else if (action === "search") focusSearch();
  else model.setZone(action);
}
