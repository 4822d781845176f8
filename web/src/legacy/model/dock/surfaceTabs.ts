// The tabs of the extension dock: who owns each, their ids, and how the list
// changes when tabs open, close or switch.

export type SurfacePlace = "office" | "chat" | "projects";
export type SurfaceTabType = "artifact" | "presentation-browser" | "web-preview" | "legacy-panel" | "workbench-tool" | "review";
export type SurfaceKind = "presentation" | "spreadsheet" | "document" | "design" | "browser" | "terminal" | "files" | "agents" | "review" | "capability";
export type WorkbenchTool = "agents" | "terminal" | "browser" | "files";
export type DockMode = "docked" | "maximized";

export const WORKBENCH_TOOLS: readonly WorkbenchTool[] = ["agents", "terminal", "browser", "files"];
export const MAX_TABS = 12;

export interface SurfaceOwner {
  readonly place: SurfacePlace;
  readonly sessionId?: string;
  readonly cwd?: string;
  readonly artifactId?: string;
  readonly revisionId?: string;
}

export interface SurfaceTab {
  readonly type: SurfaceTabType;
  readonly id: string;
  readonly title: string;
  readonly surfaceKind: SurfaceKind;
  readonly owner: SurfaceOwner;
  readonly mode: DockMode;
  readonly dirty?: boolean;
  readonly url?: string;
  readonly tool?: WorkbenchTool;
  readonly diff?: string;
  readonly plugin?: string;
  readonly panelId?: string;
}

export interface SurfaceState {
  readonly tabs: readonly SurfaceTab[];
  readonly activeId: string | null;
}

export const NO_TABS: SurfaceState = { tabs: [], activeId: null };

export function ownerKey(owner: SurfaceOwner): string {
  if (owner.place === "office") return "office";
  return owner.sessionId ? `${owner.place}:${owner.sessionId}` : owner.place;
}

export function artifactTabId(owner: SurfaceOwner, artifactId: string): string {
  return owner.place === "office" ? `artifact:office:${artifactId}` : `artifact:${owner.place}:${owner.sessionId ?? ""}:${artifactId}`;
}

export function presentationBrowserTabId(owner: SurfaceOwner, artifactId: string, revisionId: string): string {
  return `${artifactTabId(owner, artifactId)}:browser:${revisionId}`;
}

/** 32-bit FNV-1a over UTF-16 code units, as eight lower-case hex digits. */
export function fnv1a(text: string): string {
  let hash = 2166136261;
  for (let index = 0; index < text.length; index += 1) {
    hash ^= text.charCodeAt(index);
    hash = Math.imul(hash, 16777619) >>> 0;
  }
  return hash.toString(16).padStart(8, "0");
}

export function previewTabId(sessionId: string, url: string): string {
  return `preview:${sessionId}:${fnv1a(`${sessionId}\u0000${url}`)}`;
}

export const toolTabId = (sessionId: string, tool: WorkbenchTool): string => `tool:${sessionId}:${tool}`;
export const reviewTabId = (sessionId: string): string => `review:${sessionId}:changes`;
export const panelTabId = (sessionId: string, plugin: string, panelId: string): string => `panel:${sessionId}:${plugin}:${panelId}`;

export function activeTab(state: SurfaceState): SurfaceTab | null {
  return state.tabs.find((tab) => tab.id === state.activeId) ?? null;
}

const OFFICE_TYPES: ReadonlySet<SurfaceTabType> = new Set(["artifact", "presentation-browser"]);

export function belongsTo(tab: SurfaceTab, owner: SurfaceOwner): boolean {
  if (tab.owner.place !== owner.place) return false;
  if (owner.place !== "office") return tab.owner.sessionId === owner.sessionId;
  if (!OFFICE_TYPES.has(tab.type)) return false;
  if (owner.artifactId !== undefined && tab.owner.artifactId !== owner.artifactId) return false;
  return owner.revisionId === undefined || tab.owner.revisionId === owner.revisionId;
}

export function tabsOf(state: SurfaceState, owner: SurfaceOwner): SurfaceTab[] {
  return state.tabs.filter((tab) => belongsTo(tab, owner));
}

/** The owner's current tab: the active one when it is theirs, else their last. */
export function tabFor(state: SurfaceState, owner: SurfaceOwner): SurfaceTab | null {
  const active = activeTab(state);
  if (active && belongsTo(active, owner)) return active;
  const own = tabsOf(state, owner);
  return own[own.length - 1] ?? null;
}

/** Adds or replaces the tab and activates it; beyond the limit the oldest clean tabs go. */
export function openTab(state: SurfaceState, tab: SurfaceTab, limit = MAX_TABS): SurfaceState {
  const at = state.tabs.findIndex((entry) => entry.id === tab.id);
  let tabs = at < 0 ? [...state.tabs, tab] : state.tabs.map((entry, index) => (index === at ? tab : entry));
  while (tabs.length > limit) {
    const drop = tabs.findIndex((entry) => entry.id !== tab.id && !entry.dirty);
    if (drop < 0) break;
    tabs = tabs.filter((_, index) => index !== drop);
  }
  return { tabs, activeId: tab.id };
}

export function activateTab(state: SurfaceState, id: string): SurfaceState {
  return state.tabs.some((tab) => tab.id === id) ? { ...state, activeId: id } : state;
}

/** Closing the active tab activates the one that moved into its place, or the last. */
export function closeTab(state: SurfaceState, id: string): SurfaceState {
  const at = state.tabs.findIndex((tab) => tab.id === id);
  if (at < 0) return state;
  const tabs = state.tabs.filter((tab) => tab.id !== id);
  if (state.activeId !== id) return { tabs, activeId: state.activeId };
  return { tabs, activeId: (tabs[at] ?? tabs[tabs.length - 1])?.id ?? null };
}

export function updateTab(state: SurfaceState, id: string, change: Partial<SurfaceTab>): SurfaceState {
  return { ...state, tabs: state.tabs.map((tab) => (tab.id === id ? { ...tab, ...change } : tab)) };
}
