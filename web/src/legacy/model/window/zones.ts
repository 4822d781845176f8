// The window's zones and the rules that pick one.

import { CORE_CONTRIBUTIONS } from "../navigation/contributions";
import { resolvePlace, type NavigationPreferences } from "../navigation/preferences";

export const ZONES = ["chat", "projects", "auto", "groups", "office"] as const;
export type Zone = (typeof ZONES)[number];
export type WorkbenchPlace = "chat" | "projects";

export const isZone = (value: unknown): value is Zone => (ZONES as readonly unknown[]).includes(value);

/** The zone the window opens in: "auto" and "settings" read as "chat", the rest pass the place rule. */
export function initialZone(stored: string | null, prefs: NavigationPreferences): Zone {
  if (stored === null || stored === "auto" || stored === "settings") return "chat";
  const place = resolvePlace(stored, prefs, CORE_CONTRIBUTIONS);
  return isZone(place) ? place : "chat";
}

export function initialWorkbenchPlace(stored: string | null, zone: Zone): WorkbenchPlace {
  return stored === "projects" || zone === "projects" ? "projects" : "chat";
}

export interface ZonedSession {
  readonly source?: string | null;
  readonly cwd?: string | null;
}

const PERSONAL_WORKSPACE = /[/\\]\.tavo[/\\]workspace$/;

/** The zone a conversation belongs to. */
export function conversationZone(session: ZonedSession): Zone {
  if (session.source === "gateway") return "chat";
  if (session.source === "cron") return "auto";
  if (typeof session.cwd === "string" && PERSONAL_WORKSPACE.test(session.cwd)) return "chat";
  return "projects";
}
