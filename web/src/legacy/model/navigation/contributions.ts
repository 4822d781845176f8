// The places the rail can offer: the core entries and one per plugin panel.

export type NavigationIcon = "chat" | "projects" | "groups" | "office" | "tasks";

export interface NavigationContribution {
  readonly id: string;
  // The place it opens: a zone, or "plugin-panel:" and the contribution id.
  readonly target: string;
  readonly source: "core" | "plugin";
  readonly icon: string;
  readonly defaultOrder: number;
  readonly defaultVisible: boolean;
  readonly canHide: boolean;
  readonly shortcut?: string;
  readonly plugin?: string;
  readonly panelId?: string;
  readonly title?: string;
  readonly description?: string;
}

export const CHAT_ID = "core.chat";
export const TASKS_ID = "core.tasks";
export const GROUPS_ID = "core.groups";
export const PLUGIN_TARGET_PREFIX = "plugin-panel:";

// Linux names the command key "Ctrl".
export const CORE_CONTRIBUTIONS: readonly NavigationContribution[] = [
  { id: CHAT_ID, target: "chat", source: "core", icon: "chat", defaultOrder: 10, defaultVisible: true, canHide: false, shortcut: "Ctrl+1" },
  { id: TASKS_ID, target: "auto", source: "core", icon: "tasks", defaultOrder: 20, defaultVisible: false, canHide: true, shortcut: "Ctrl+3" },
  { id: GROUPS_ID, target: "groups", source: "core", icon: "groups", defaultOrder: 30, defaultVisible: true, canHide: true, shortcut: "Ctrl+4" },
];

export interface PanelEntry {
  readonly plugin: string;
  readonly panelId: string;
  readonly title: unknown;
  readonly description: unknown;
  readonly icon?: string;
}

const MAX_PANEL_ENTRIES = 256;
const MAX_ID_PART = 200;
const MAX_TITLE = 500;
const MAX_DESCRIPTION = 1000;
function hasControlCode(text: string): boolean {
  for (let i = 0; i < text.length; i += 1) {
    const code = text.charCodeAt(i);
    if (code <= 0x1f || code === 0x7f) return true;
  }
  return false;
}

function encodePart(text: string): string | null {
  if (text.trim() === "" || text.length > MAX_ID_PART || text.includes("\u0000")) return null;
  return encodeURIComponent(text).replaceAll(".", "%2E");
}

/** The id of a plugin panel's entry, or null when either name cannot be encoded. */
export function pluginContributionId(plugin: string, panelId: string): string | null {
  const name = encodePart(plugin);
  const panel = encodePart(panelId);
  return name === null || panel === null ? null : `plugin.${name}.${panel}`;
}

function cleanDescription(value: unknown): string {
  if (typeof value !== "string" || hasControlCode(value)) return "";
  return value.trim().slice(0, MAX_DESCRIPTION);
}

/** The entries the panels contribute; invalid ones are skipped without a word. */
export function pluginContributions(entries: readonly PanelEntry[]): NavigationContribution[] {
  const accepted: NavigationContribution[] = [];
  const seen = new Set<string>();
  for (const entry of entries.slice(0, MAX_PANEL_ENTRIES)) {
    const id = pluginContributionId(entry.plugin, entry.panelId);
    if (id === null || seen.has(id)) continue;
    const title = typeof entry.title === "string" ? entry.title.trim() : "";
    if (title === "" || title.length > MAX_TITLE || hasControlCode(title)) continue;
    seen.add(id);
    accepted.push({
      id,
      target: PLUGIN_TARGET_PREFIX + id,
      source: "plugin",
      icon: entry.icon || "tasks",
      defaultOrder: 1000 + accepted.length,
      defaultVisible: false,
      canHide: true,
      plugin: entry.plugin,
      panelId: entry.panelId,
      title,
      description: cleanDescription(entry.description),
    });
  }
  return accepted;
}

const OFFICE_PANEL = /presentation|spreadsheet|document|design/i;
const BROWSER_PANEL = /browser/i;

/** The rail icon of a panel, from the kind its id names. */
export function panelIcon(panelId: string): NavigationIcon {
  if (OFFICE_PANEL.test(panelId)) return "office";
  if (BROWSER_PANEL.test(panelId)) return "projects";
  return "tasks";
}

export const SETTINGS_SHORTCUT = "Ctrl+,";
