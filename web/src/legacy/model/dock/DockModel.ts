// The window's extension dock: its tabs per conversation, which docks the
// user hid, the panels of project folders, and the window's widening.
import { Store } from "../../../lib/store";
import { readPlugins, readSkills, type PluginRecord } from "../window/engineRecords";
import { localTexts } from "../window/localTexts";
import type { DockConversation, DockHost } from "./dockHost";
import { hasUnsavedChanges, runCommandText } from "./dockRules";
import { DOCK_TEXTS } from "./dockTexts";
import { localPreviewUrl } from "./localPreview";
import { activeWorkObjectHeader } from "./workObjectHeader";
import { readFilePaths, type ProjectPanel } from "./projectPanels";
import {
  NO_TABS,
  activateTab,
  activeTab,
  closeTab,
  openTab,
  ownerKey,
  previewTabId,
  tabFor,
  tabsOf,
  toolTabId,
  updateTab,
  type DockMode,
  type SurfaceOwner,
  type SurfaceState,
  type SurfaceTab,
  type WorkbenchTool,
} from "./surfaceTabs";

const FILE_SEARCH_LIMIT = 50;

export const POP_OUT_SIZE = { width: 1100, height: 780 } as const;

export interface DockState {
  readonly surfaces: SurfaceState;
  readonly hidden: ReadonlySet<string>;
  readonly panelsByCwd: ReadonlyMap<string, readonly ProjectPanel[]>;
  readonly launchingPanel: string;
  readonly panelLoading: boolean;
  readonly errorText: string;
}

const EMPTY_DOCK: DockState = { surfaces: NO_TABS, hidden: new Set(), panelsByCwd: new Map(), launchingPanel: "", panelLoading: false, errorText: "" };

export const ownerOf = (conversation: DockConversation): SurfaceOwner => ({ place: conversation.place, sessionId: conversation.sessionId, cwd: conversation.cwd });

const messageOf = (error: unknown): string => (error instanceof Error ? error.message : String(error));

export class DockModel extends Store<DockState> {
  // The owner whose dock last widened the window; cleared while no dock shows.
  private widenedFor: string | null = null;

  constructor(readonly host: DockHost) {
    super(EMPTY_DOCK);
  }

  get state(): DockState {
    return this.getSnapshot();
  }

  patch(change: Partial<DockState>): void {
    this.setSnapshot({ ...this.state, ...change });
  }

  texts() {
    return localTexts(DOCK_TEXTS, this.host.locale());
  }

  setError(errorText: string): void {
    this.patch({ errorText });
  }

  private withHidden(key: string, hidden: boolean): ReadonlySet<string> {
    if (this.state.hidden.has(key) === hidden) return this.state.hidden;
    const next = new Set(this.state.hidden);
    if (hidden) next.add(key);
    else next.delete(key);
    return next;
  }

  isHidden(owner: SurfaceOwner): boolean {
    return this.state.hidden.has(ownerKey(owner));
  }

  showDock(tab: SurfaceTab): void {
    this.patch({ hidden: this.withHidden(ownerKey(tab.owner), false) });
  }

  /** Adds or replaces the tab; only an activated one shows its owner's dock. */
  openTab(tab: SurfaceTab, activate = true): void {
    const before = this.state.surfaces;
    const opened = openTab(before, tab);
    const kept = opened.tabs.some((entry) => entry.id === before.activeId) ? before.activeId : null;
    this.patch({
      surfaces: activate ? opened : { ...opened, activeId: kept },
      hidden: activate ? this.withHidden(ownerKey(tab.owner), false) : this.state.hidden,
    });
  }

  openAndActivate(tab: SurfaceTab): void {
    this.openTab(tab, true);
  }

  currentTab(owner: SurfaceOwner): SurfaceTab | null {
    return tabFor(this.state.surfaces, owner);
  }

  selectTab(id: string): boolean {
    const chosen = this.state.surfaces.tabs.find((tab) => tab.id === id);
    if (!chosen) return false;
    const current = this.currentTab(chosen.owner);
    let surfaces = this.state.surfaces;
    if (current && current.id !== id && hasUnsavedChanges(current)) {
      if (!this.host.confirm(this.texts().switchDirty)) return false;
      surfaces = updateTab(surfaces, current.id, { dirty: false });
    }
    const loads = chosen.type === "legacy-panel" || chosen.type === "web-preview";
    this.patch({
      surfaces: activateTab(surfaces, id),
      hidden: this.withHidden(ownerKey(chosen.owner), false),
      panelLoading: loads ? true : this.state.panelLoading,
    });
    return true;
  }

  closeTab(id: string): boolean {
    const tab = this.state.surfaces.tabs.find((entry) => entry.id === id);
    if (!tab) return false;
    if (hasUnsavedChanges(tab) && !this.host.confirm(this.texts().closeDirty)) return false;
    const wasCurrent = this.currentTab(tab.owner)?.id === id;
    let surfaces = closeTab(this.state.surfaces, id);
    const remaining = tabsOf(surfaces, tab.owner);
    if (wasCurrent && remaining.length > 0 && !remaining.some((entry) => entry.id === surfaces.activeId)) {
      surfaces = activateTab(surfaces, remaining[remaining.length - 1]!.id);
    }
    this.patch({ surfaces, hidden: remaining.length === 0 ? this.withHidden(ownerKey(tab.owner), false) : this.state.hidden });
    return true;
  }

  setTabMode(id: string, mode: DockMode): void {
    this.patch({ surfaces: updateTab(this.state.surfaces, id, { mode }) });
  }

  setTabDirty(id: string, dirty: boolean): void {
    this.patch({ surfaces: updateTab(this.state.surfaces, id, { dirty }) });
  }

  setDockVisible(owner: SurfaceOwner, visible: boolean): void {
    this.patch({ hidden: this.withHidden(ownerKey(owner), !visible) });
  }

  setPanelLoading(panelLoading: boolean): void {
    if (this.state.panelLoading !== panelLoading) this.patch({ panelLoading });
  }

  anyDirty(): boolean {
    return this.state.surfaces.tabs.some((tab) => tab.dirty === true);
  }

  /** Panels and web previews move into a window of their own; the tab closes once it exists. */
  async popOutTab(tab: SurfaceTab): Promise<void> {
    if (!tab.url || (tab.type !== "legacy-panel" && tab.type !== "web-preview")) return;
    try {
      await this.host.native.openWindow({
        label: `panel-${tab.id}-${this.host.native.now() % 100000}`,
        url: tab.url,
        title: `Tavo — ${tab.title}`,
        ...POP_OUT_SIZE,
      });
    } catch (error) {
      this.setError(messageOf(error));
      return;
    }
    this.patch({ surfaces: closeTab(this.state.surfaces, tab.id) });
  }

  toolTab(conversation: DockConversation, tool: WorkbenchTool, titles: Readonly<Record<WorkbenchTool, string>>): SurfaceTab {
    return { type: "workbench-tool", id: toolTabId(conversation.sessionId, tool), title: titles[tool], surfaceKind: tool, tool, owner: ownerOf(conversation), mode: "docked" };
  }

  openWorkbenchTool(tool: WorkbenchTool, titles: Readonly<Record<WorkbenchTool, string>>): void {
    const conversation = this.host.selected();
    if (!conversation) return;
    this.patch({ panelLoading: false });
    this.openAndActivate(this.toolTab(conversation, tool, titles));
  }

  /** A web-preview tab of a local address, or null when the address is refused. */
  webPreviewTab(owner: SurfaceOwner, address: string, title: string): SurfaceTab | null {
    const url = localPreviewUrl(address);
    if (!url || !owner.sessionId) return null;
    return { type: "web-preview", id: previewTabId(owner.sessionId, url), title, surfaceKind: "browser", owner, mode: "docked", url };
  }

  /** Replaces the browser tool by the preview; answers false for a refused address. */
  openBrowserFromTool(tool: SurfaceTab, address: string, title: string): boolean {
    const preview = this.webPreviewTab(tool.owner, address, title);
    if (!preview) return false;
    const at = this.state.surfaces.tabs.findIndex((tab) => tab.id === tool.id);
    const tabs = this.state.surfaces.tabs.filter((tab) => tab.id !== preview.id).map((tab) => (tab.id === tool.id ? preview : tab));
    const surfaces = at < 0 ? openTab(this.state.surfaces, preview) : { tabs, activeId: preview.id };
    this.patch({ surfaces, hidden: this.withHidden(ownerKey(tool.owner), false), panelLoading: true });
    return true;
  }

  composeFromTool(text: string): void {
    this.host.compose(text);
  }

  async runCommandFromTool(command: string): Promise<void> {
    const conversation = this.host.selected();
    if (!conversation) return;
    try {
      await this.host.send(conversation.sessionId, runCommandText(this.texts().runCommand, command));
    } catch (error) {
      this.setError(messageOf(error));
    }
  }

  /** Widens the window once per conversation whose dock appears; showing it again after hiding widens again. */
  syncWindowWidth(owner: SurfaceOwner | null): void {
    const visible = owner !== null && this.currentTab(owner) !== null && !this.isHidden(owner);
    if (!visible) {
      this.widenedFor = null;
      return;
    }
    const key = ownerKey(owner);
    if (key === this.widenedFor) return;
    this.widenedFor = key;
    this.host.native.ensureWidth().catch(() => undefined);
  }

  /** Project files for the files tool; an engine without the search answers none. */
  async searchFiles(query: string, sessionId: string): Promise<string[]> {
    const client = this.host.client();
    if (!client) throw new Error(this.texts().notConnected);
    return readFilePaths(await client.filesSearch(query, sessionId, FILE_SEARCH_LIMIT));
  }

  /** The header for a message written while the conversation's dock shows a tab; "" otherwise. */
  workObjectHeaderFor(sessionId: string): string {
    const conversation = this.host.selected();
    if (conversation?.sessionId !== sessionId) return "";
    const owner = ownerOf(conversation);
    const tab = this.currentTab(owner);
    return tab && !this.isHidden(owner) ? activeWorkObjectHeader(tab) : "";
  }

  // --- plugins ---

  dropPluginPanels(plugin: string): void {
    const panelsByCwd = new Map([...this.state.panelsByCwd].map(([cwd, panels]) => [cwd, panels.filter((panel) => panel.plugin !== plugin)] as const));
    this.patch({ panelsByCwd });
  }

  async togglePlugin(name: string, enabled: boolean): Promise<void> {
    const client = this.host.client();
    if (!client) return;
    const before = this.host.plugins();
    this.host.setPlugins(before.map((plugin): PluginRecord => (plugin.name === name ? { ...plugin, enabled } : plugin)));
    if (enabled) {
      this.patch({ panelsByCwd: new Map() });
    } else {
      const surfaces = this.state.surfaces.tabs
        .filter((tab) => tab.type === "legacy-panel" && tab.plugin === name)
        .reduce((state, tab) => closeTab(state, tab.id), this.state.surfaces);
      this.patch({ surfaces });
      this.dropPluginPanels(name);
    }
    try {
      await client.setPlugin(name, enabled);
    } catch (error) {
      this.host.setPlugins(before);
      this.patch({ panelsByCwd: new Map(), errorText: messageOf(error) });
      return;
    }
    await this.reloadCatalogue(name, enabled);
  }

  private async reloadCatalogue(name: string, enabled: boolean): Promise<void> {
    const client = this.host.client();
    if (!client) return;
    const [plugins, skills] = await Promise.all([
      client.listPlugins().then(readPlugins, () => null),
      client.listSkills(this.host.selected()?.cwd).then(readSkills, () => []),
    ]);
    if (this.host.client() !== client) return;
    if (plugins) this.host.setPlugins(plugins);
    this.host.setSkills(skills);
    if (!enabled) this.dropPluginPanels(name);
  }

  isPluginDisabled(name: string): boolean {
    return this.host.plugins().some((plugin) => plugin.name === name && !plugin.enabled);
  }

  activeTab(): SurfaceTab | null {
    return activeTab(this.state.surfaces);
  }
}
