// The older interface's window state: the zone and the workbench place, the
// remembered conversation per Space and zone, pins, unseen results and the
// launcher badge, the navigation preferences, and the settings dialog.

import { setBadge } from "../../../native";
import { Store } from "../../../lib/store";
import type { EngineClient } from "../../engine";
import { CORE_CONTRIBUTIONS, GROUPS_ID, TASKS_ID, panelIcon, pluginContributions, type NavigationContribution } from "../navigation/contributions";
import {
  NAVIGATION_KEY,
  filterForOrganization,
  moveContribution,
  parseNavigationPreferences,
  resetNavigation,
  setContributionVisibility,
  type NavigationPreferences,
} from "../navigation/preferences";
import {
  readColleagueCount,
  readOrganizationConnections,
  readPlugins,
  readSessions,
  readSkills,
  readSpaceDirectory,
  type OrganizationConnection,
  type PluginRecord,
  type SessionRecord,
  type SkillRecord,
  type SpaceDirectory,
} from "./engineRecords";
import { SECURITY_FOCUS_ID, SETTINGS_SECTIONS, type SectionLoaders, type SettingsSection } from "./settingsSections";
import {
  APPROVAL_KEY,
  EXECUTION_VIEW_KEY,
  PINS_KEY,
  WORKBENCH_PLACE_KEY,
  ZONE_KEY,
  readApproval,
  readExecutionView,
  readPins,
  readStored,
  writeStored,
  type ApprovalMode,
  type ExecutionView,
} from "./storedPreferences";
import { conversationZone, initialWorkbenchPlace, initialZone, type WorkbenchPlace, type Zone } from "./zones";

export type WindowLocale = "en" | "zh";
export type ZoneRequest = Zone | "settings";

export interface SettingsDialogState {
  readonly open: boolean;
  readonly section: SettingsSection;
  readonly pendingFocusId: string | null;
  readonly moduleDockOpen: boolean;
  readonly automationView: string;
  // Asks of other screens for the model connections page.
  readonly providerFocus: ProviderFocus;
}

export interface ProviderFocus {
  readonly visionRequest: number;
  readonly enrollmentRequest: number;
  readonly connection: { readonly profileId: string; readonly request: number } | null;
}

export interface WindowState {
  readonly locale: WindowLocale;
  readonly zone: Zone;
  readonly workbenchPlace: WorkbenchPlace;
  readonly activeSessionId: string | null;
  readonly sessions: readonly SessionRecord[];
  readonly spaceDirectory: SpaceDirectory | null;
  readonly organizationConnections: readonly OrganizationConnection[];
  readonly colleagueCount: number;
  readonly plugins: readonly PluginRecord[];
  // "loading" while a settings opening asks for them.
  readonly skills: readonly SkillRecord[] | "loading";
  readonly navigation: NavigationPreferences;
  readonly pins: readonly string[];
  readonly unseenResults: ReadonlySet<string>;
  readonly unseenRunCount: number;
  readonly searchText: string;
  readonly spaceSwitching: boolean;
  readonly settings: SettingsDialogState;
  readonly approval: ApprovalMode;
  readonly executionView: ExecutionView;
  // The colleagues sidebar's inbox: the agents, or the coding sessions of this computer.
  readonly inbox: InboxMode;
  // A coding session another surface asked to show, until the sessions view takes it.
  readonly externalFocus: string | null;
}

export type InboxMode = "agents" | "external";

export interface WindowModelOptions {
  readonly locale: WindowLocale;
  readonly setBadge?: (count: number | null) => Promise<void>;
  readonly sectionLoaders?: SectionLoaders;
  readonly zoneLoaders?: Partial<Record<Zone, () => Promise<unknown>>>;
  // Stores the application's language choice.
  readonly storeLocale?: (locale: WindowLocale) => void;
}

type RememberedSessions = { chat?: string; projects?: string };

const ignore = () => {};

export class LegacyWindowModel extends Store<WindowState> {
  private client: EngineClient | null = null;
  private cwd = "";
  // Per Space id; outlives connections.
  private readonly lastSessionByZone = new Map<string, RememberedSessions>();
  private viewGeneration = 0;
  private readonly activationListeners = new Set<(id: string) => void>();
  private pluginGeneration = 0;
  private readonly requests = new Map<string, number>();
  private readonly options: WindowModelOptions;
  private lastBadge: number | null | undefined = undefined;
  private leaveGuard: (() => boolean) | null = null;
  private readonly reading = new Map<string, Promise<void>>();

  constructor(options: WindowModelOptions) {
    const navigation = parseNavigationPreferences(readStored(NAVIGATION_KEY));
    const zone = initialZone(readStored(ZONE_KEY), navigation);
    super({
      locale: options.locale,
      zone,
      workbenchPlace: initialWorkbenchPlace(readStored(WORKBENCH_PLACE_KEY), zone),
      activeSessionId: null,
      sessions: [],
      spaceDirectory: null,
      organizationConnections: [],
      colleagueCount: 0,
      plugins: [],
      skills: [],
      navigation,
      pins: readPins(),
      unseenResults: new Set(),
      unseenRunCount: 0,
      searchText: "",
      spaceSwitching: false,
      settings: {
        open: false,
        section: "providers",
        pendingFocusId: null,
        moduleDockOpen: false,
        automationView: "tasks",
        providerFocus: { visionRequest: 0, enrollmentRequest: 0, connection: null },
      },
      approval: readApproval(),
      executionView: readExecutionView(),
      inbox: "agents",
      externalFocus: null,
    });
    this.options = options;
  }

  private get state(): WindowState {
    return this.getSnapshot();
  }

  private update(change: Partial<WindowState>): void {
    this.setSnapshot({ ...this.state, ...change });
  }

  private updateSettings(change: Partial<SettingsDialogState>): void {
    this.update({ settings: { ...this.state.settings, ...change } });
  }

  // --- connection ---

  /** Takes a new connection: its state starts empty and its lists load. */
  attach(client: EngineClient, cwd: string): void {
    this.client = client;
    this.cwd = cwd;
    this.resetEngineState();
    void this.reloadSessions();
    void this.reloadPlugins();
    void this.reloadDirectories();
  }

  /** Empties what belonged to the last connection; the remembered places stay. */
  resetEngineState(): void {
    this.viewGeneration += 1;
    this.update({ activeSessionId: null, sessions: [], unseenResults: new Set(), unseenRunCount: 0, plugins: [], skills: [] });
    this.publishBadge();
  }

  detach(client: EngineClient): void {
    if (this.client === client) this.client = null;
  }

  // Each list has its own request counter: an answer that is no longer the newest is dropped.
  private load<T>(name: string, ask: (client: EngineClient) => Promise<unknown>, read: (answer: unknown) => T, apply: (value: T) => void): Promise<void> {
    const client = this.client;
    if (!client) return Promise.resolve();
    const request = (this.requests.get(name) ?? 0) + 1;
    this.requests.set(name, request);
    const reading = (async () => {
      try {
        const answer = await ask(client);
        if (this.client !== client) return;
        // A newer read replaced this one: a caller waiting here (to select a
        // conversation it just made) waits for the list that will be shown.
        if (this.requests.get(name) !== request) return this.reading.get(name);
        apply(read(answer));
      } catch {
        // A failed list keeps what was there; the window goes on.
      }
    })();
    this.reading.set(name, reading);
    return reading;
  }

  reloadSessions(): Promise<void> {
    return this.load("sessions", (client) => client.listSessions(), readSessions, (sessions) => {
      const known = new Set(sessions.map((session) => session.id));
      const unseen = new Set([...this.state.unseenResults].filter((id) => known.has(id)));
      this.update({ sessions, unseenResults: unseen });
      this.publishBadge();
    });
  }

  /** The project conversation the window would show in "projects". */
  rememberedProjectSession(): string | null {
    return this.state.zone === "projects" ? this.state.activeSessionId : this.rememberedSession("projects");
  }

  takeCatalogue(change: { plugins?: readonly PluginRecord[]; skills?: readonly SkillRecord[] }): void {
    this.update(change);
  }

  reloadPlugins(): Promise<void> {
    return this.load("plugins", (client) => client.listPlugins(), readPlugins, (plugins) => this.update({ plugins }));
  }

  /**
   * Switches a plugin at once, then asks the engine and re-reads plugins and
   * skills; a refusal puts the previous list back and answers the message.
   */
  async togglePlugin(name: string, enabled: boolean): Promise<string | null> {
    const client = this.client;
    if (!client) return null;
    const previous = this.state.plugins;
    this.update({ plugins: previous.map((plugin) => (plugin.name === name ? { ...plugin, enabled } : plugin)) });
    try {
      await client.setPlugin(name, enabled);
    } catch (error) {
      if (this.client === client) this.update({ plugins: previous });
      return error instanceof Error ? error.message : String(error);
    }
    const cwd = this.selectedCwd();
    await this.reloadPlugins();
    // A failed skill read keeps the skills there were.
    await this.load("skills", (engine) => engine.listSkills(cwd), readSkills, (skills) => this.update({ skills }));
    return null;
  }

  reloadDirectories(): Promise<void> {
    const cwd = this.selectedCwd();
    return Promise.all([
      this.load("spaces", (client) => client.listSpaces(cwd), readSpaceDirectory, (spaceDirectory) => {
        this.update({ spaceDirectory });
        this.dropUnreachableMarks();
      }),
      this.load("agents", (client) => client.listAgents({ cwd }), readColleagueCount, (colleagueCount) => this.update({ colleagueCount })),
      this.load("organizations", (client) => client.listOrganizationConnections(cwd), readOrganizationConnections, (organizationConnections) =>
        this.update({ organizationConnections }),
      ),
    ]).then(ignore);
  }

  /** An organization list read elsewhere, as by the desk, also serves the window. */
  takeOrganizations(answer: unknown): void {
    this.update({ organizationConnections: readOrganizationConnections(answer) });
  }

  private selectedCwd(): string {
    const session = this.state.sessions.find((entry) => entry.id === this.state.activeSessionId);
    return session?.cwd || this.cwd;
  }

  activeSpaceId(): string {
    return this.state.spaceDirectory?.activeId ?? "personal";
  }

  // --- leave guard ---

  /** What must agree before the window leaves the shown conversation or place (unsaved work asks first). */
  setLeaveGuard(guard: (() => boolean) | null): void {
    this.leaveGuard = guard;
  }

  mayLeave(): boolean {
    return this.leaveGuard ? this.leaveGuard() : true;
  }

  // --- zones ---

  /** Shows a zone, or opens settings above the current one; false when refused. */
  setZone(zone: ZoneRequest): boolean {
    if (zone === "settings") {
      this.preloadSection(this.state.settings.section);
      this.reloadForSettings();
      this.updateSettings({ open: true });
      return true;
    }
    if (zone !== this.state.zone && !this.mayLeave()) return false;
    this.updateSettings({ open: false });
    this.preloadZone(zone);
    const { zone: leaving, activeSessionId } = this.state;
    if ((leaving === "chat" || leaving === "projects") && activeSessionId !== null) this.remember(leaving, activeSessionId);
    const workbench = zone === "chat" || zone === "projects";
    if (workbench) writeStored(WORKBENCH_PLACE_KEY, zone);
    this.viewGeneration += 1;
    writeStored(ZONE_KEY, zone);
    this.update({
      zone,
      workbenchPlace: workbench ? zone : this.state.workbenchPlace,
      activeSessionId: workbench ? this.rememberedSession(zone) : null,
    });
    if (zone === "groups") void this.reloadDirectories();
    return true;
  }

  private remember(zone: WorkbenchPlace, sessionId: string): void {
    const space = this.activeSpaceId();
    this.lastSessionByZone.set(space, { ...this.lastSessionByZone.get(space), [zone]: sessionId });
  }

  // The remembered conversation, while it still exists, is not archived and lies in that zone and Space.
  private rememberedSession(zone: WorkbenchPlace): string | null {
    const space = this.activeSpaceId();
    const id = this.lastSessionByZone.get(space)?.[zone];
    const session = this.state.sessions.find((entry) => entry.id === id);
    if (!session || session.archived || session.spaceId !== space || conversationZone(session) !== zone) return null;
    return session.id;
  }

  /** Selects a conversation in its own zone and clears its unseen mark; false when leaving was refused. */
  openSession(sessionId: string): boolean {
    const session = this.state.sessions.find((entry) => entry.id === sessionId);
    if (!session) return false;
    const zone = conversationZone(session);
    if (zone !== this.state.zone) {
      if (!this.setZone(zone)) return false;
    } else if (sessionId !== this.state.activeSessionId && !this.mayLeave()) {
      return false;
    }
    this.viewGeneration += 1;
    const unseen = new Set(this.state.unseenResults);
    unseen.delete(sessionId);
    this.update({ activeSessionId: sessionId, unseenResults: unseen });
    if (zone === "chat" || zone === "projects") this.remember(zone, sessionId);
    this.publishBadge();
    return true;
  }

  /** Leaves the zone without a selected conversation, as after archiving the selected one. */
  clearSelection(): void {
    this.viewGeneration += 1;
    this.update({ activeSessionId: null });
  }

  /** Forgets the remembered project conversation when it lies in a folder taken off the list. */
  forgetProjectIn(folder: string): void {
    const space = this.activeSpaceId();
    const remembered = this.lastSessionByZone.get(space);
    const session = this.state.sessions.find((entry) => entry.id === remembered?.projects);
    if (remembered && session?.cwd === folder) this.lastSessionByZone.set(space, { ...remembered, projects: undefined });
  }

  /** The switch shield over the window while the active Space changes. */
  setSpaceSwitching(spaceSwitching: boolean): void {
    this.update({ spaceSwitching });
  }

  /** A Space the engine switched to: its directory and conversations, nothing selected yet. */
  applySpace(directory: unknown, sessions: unknown, agents: unknown): void {
    this.viewGeneration += 1;
    this.update({ spaceDirectory: readSpaceDirectory(directory), sessions: readSessions(sessions), activeSessionId: null, colleagueCount: readColleagueCount(agents) });
    this.dropUnreachableMarks();
  }

  /** Neither the new Space nor the old one could be loaded. */
  clearSpace(): void {
    this.viewGeneration += 1;
    this.update({ spaceDirectory: null, sessions: [], activeSessionId: null, colleagueCount: 0 });
  }

  /** A company Space whose access lapsed: the directory says so until it is read again. */
  markSpaceLapsed(spaceId: string): void {
    const directory = this.state.spaceDirectory;
    if (!directory) return;
    const spaces = directory.spaces.map((space) => (space.id === spaceId ? { ...space, accessState: "invalid" } : space));
    this.update({ spaceDirectory: { ...directory, spaces } });
  }

  /** The workbench entry: the current of chat and projects, else the remembered place, with the inbox reset. */
  selectWorkbench(): void {
    const { zone, workbenchPlace } = this.state;
    this.setZone(zone === "chat" || zone === "projects" ? zone : workbenchPlace);
    this.update({ searchText: "" });
  }

  openAutomations(view = "tasks"): void {
    if (!this.setZone("settings")) return;
    this.selectSection("automations");
    this.updateSettings({ automationView: view });
  }

  /** The scheduled-task view the zone and the settings page share. */
  setAutomationView(view: string): void {
    this.updateSettings({ automationView: view });
  }

  private preloadZone(zone: Zone): void {
    this.options.zoneLoaders?.[zone]?.().catch(ignore);
  }

  preloadForZone(zone: string): void {
    if (zone === "auto" || zone === "groups" || zone === "office") this.preloadZone(zone);
  }

  // --- settings dialog ---

  preloadSection(section: SettingsSection): void {
    this.options.sectionLoaders?.[section]?.().catch(ignore);
  }

  closeSettings(): void {
    this.updateSettings({ open: false, providerFocus: { ...this.state.settings.providerFocus, connection: null } });
  }

  selectSection(section: SettingsSection): void {
    this.preloadSection(section);
    const focus = section === "security" ? { pendingFocusId: SECURITY_FOCUS_ID } : {};
    if (section !== this.state.settings.section) this.viewGeneration += 1;
    const providerFocus = section === "providers" ? this.state.settings.providerFocus : { ...this.state.settings.providerFocus, connection: null };
    this.updateSettings({ section, ...focus, providerFocus });
  }

  /** Opens "Models & connections" on one connection, or on the active route when none is named. */
  openConnectionSettings(profileId: string | null): void {
    if (!this.setZone("settings")) return;
    this.selectSection("providers");
    const focus = this.state.settings.providerFocus;
    const request = (focus.connection?.request ?? 0) + 1;
    this.updateSettings({ providerFocus: { ...focus, connection: profileId ? { profileId, request } : null } });
  }

  /** Opens "Models & connections" on its vision-first block. */
  openVisionSettings(): void {
    const focus = this.state.settings.providerFocus;
    this.updateSettings({ providerFocus: { ...focus, visionRequest: focus.visionRequest + 1 } });
    this.selectSection("providers");
    this.setZone("settings");
  }

  /** The settings made an organization active: the "groups" zone shows it. */
  organizationActivated(id: string): void {
    // Showing the zone reads the directories again; a refused leave still needs them read.
    if (!this.setZone("groups")) void this.reloadDirectories();
    for (const listener of this.activationListeners) listener(id);
  }

  onOrganizationActivated(listener: (id: string) => void): () => void {
    this.activationListeners.add(listener);
    return () => this.activationListeners.delete(listener);
  }

  /** Opens "Models & connections" with an empty enrolment form. */
  openEnrollment(): void {
    if (!this.setZone("settings")) return;
    this.selectSection("providers");
    const focus = this.state.settings.providerFocus;
    this.updateSettings({ providerFocus: { ...focus, enrollmentRequest: focus.enrollmentRequest + 1 } });
  }

  focusDone(): void {
    this.updateSettings({ pendingFocusId: null });
  }

  /** Opens settings on "Appearance & language" with "Customize sidebar" unfolded. */
  openModuleDock(): void {
    if (!this.setZone("settings")) return;
    this.updateSettings({ section: "lang", moduleDockOpen: true });
  }

  /** Opens settings on a named section, as the lifecycle asks after a connect that needs credentials. */
  openSettingsOn(section: string): void {
    if (!(SETTINGS_SECTIONS as readonly string[]).includes(section)) return;
    this.updateSettings({ section: section as SettingsSection });
    this.setZone("settings");
  }

  setModuleDockOpen(open: boolean): void {
    this.updateSettings({ moduleDockOpen: open });
  }

  // Plugins and skills for the selected conversation's directory, in parallel;
  // a later opening or another client drops the answer.
  private reloadForSettings(): void {
    const client = this.client;
    if (!client) return;
    const generation = ++this.pluginGeneration;
    const cwd = this.selectedCwd();
    this.update({ skills: "loading" });
    Promise.all([client.listPlugins(), client.listSkills(cwd)]).then(
      ([plugins, skills]) => {
        if (this.client !== client || this.pluginGeneration !== generation) return;
        this.update({ plugins: readPlugins(plugins), skills: readSkills(skills) });
      },
      ignore,
    );
    void this.reloadDirectories();
  }

  setApproval(mode: ApprovalMode): void {
    writeStored(APPROVAL_KEY, mode);
    this.update({ approval: mode });
  }

  setExecutionView(view: ExecutionView): void {
    writeStored(EXECUTION_VIEW_KEY, view);
    this.update({ executionView: view });
  }

  setLocale(locale: WindowLocale): void {
    if (locale === this.state.locale) return;
    this.options.storeLocale?.(locale);
    this.update({ locale });
  }

  /** The application's language changed elsewhere (another window, the system). */
  followLocale(locale: WindowLocale): void {
    if (locale !== this.state.locale) this.update({ locale });
  }

  // --- navigation ---

  /** Every contribution: core entries and the panels of enabled plugins. */
  allContributions(): NavigationContribution[] {
    const panels = this.state.plugins
      .filter((plugin) => plugin.enabled)
      .flatMap((plugin) => plugin.panels.map((panel) => ({ plugin: plugin.name, panelId: panel.id, title: panel.title, description: plugin.description, icon: panelIcon(panel.id) })));
    return [...CORE_CONTRIBUTIONS, ...pluginContributions(panels)];
  }

  /** What the rail and the editor offer: no tasks entry, and groups only with an organization connection. */
  offeredContributions(): NavigationContribution[] {
    const offered = this.allContributions().filter((contribution) => contribution.id !== TASKS_ID);
    return filterForOrganization(offered, { hasOrganizationWorkspace: this.state.organizationConnections.length > 0 });
  }

  setContributionVisible(id: string, visible: boolean): void {
    this.saveNavigation(setContributionVisibility(this.allContributions(), this.state.navigation, id, visible));
  }

  moveContribution(id: string, delta: number): void {
    this.saveNavigation(moveContribution(this.offeredContributions(), this.state.navigation, id, delta));
  }

  resetNavigation(): void {
    this.saveNavigation(resetNavigation(this.offeredContributions(), this.state.navigation));
  }

  private saveNavigation(next: NavigationPreferences): void {
    if (next === this.state.navigation) return;
    writeStored(NAVIGATION_KEY, JSON.stringify(next));
    this.update({ navigation: next });
  }

  hasGroupsEntry(): boolean {
    return this.offeredContributions().some((contribution) => contribution.id === GROUPS_ID);
  }

  // --- coding sessions of this computer ---

  setInbox(inbox: InboxMode): void {
    if (inbox === "external" && this.state.zone !== "chat") this.setZone("chat");
    this.update({ inbox });
  }

  /** "Continue live terminal": the sessions view opens on that managed session. */
  openLiveTerminal(sessionId: string): void {
    this.setInbox("external");
    this.update({ externalFocus: sessionId });
  }

  takeExternalFocus(): string | null {
    const focus = this.state.externalFocus;
    if (focus !== null) this.update({ externalFocus: null });
    return focus;
  }

  // --- conversations, pins, unseen results ---

  setSearchText(searchText: string): void {
    this.update({ searchText });
  }

  togglePin(sessionId: string): void {
    const pins = this.state.pins.includes(sessionId) ? this.state.pins.filter((id) => id !== sessionId) : [...this.state.pins, sessionId];
    writeStored(PINS_KEY, JSON.stringify(pins));
    this.update({ pins });
  }

  /** A result arrived while the user looked elsewhere. */
  markUnseen(sessionId: string): void {
    if (sessionId === this.state.activeSessionId || this.state.unseenResults.has(sessionId)) return;
    this.update({ unseenResults: new Set([...this.state.unseenResults, sessionId]) });
    this.publishBadge();
  }

  setUnseenRunCount(count: number): void {
    this.update({ unseenRunCount: Math.max(0, Math.floor(count)) });
  }

  // Marks of conversations whose Space is neither current nor switchable go.
  private dropUnreachableMarks(): void {
    const directory = this.state.spaceDirectory;
    if (!directory) return;
    const reachable = new Set([directory.activeId, ...directory.spaces.filter((space) => space.accessState !== "locked").map((space) => space.id)]);
    const spaceOf = new Map(this.state.sessions.map((session) => [session.id, session.spaceId]));
    const kept = [...this.state.unseenResults].filter((id) => reachable.has(spaceOf.get(id) ?? directory.activeId));
    if (kept.length === this.state.unseenResults.size) return;
    this.update({ unseenResults: new Set(kept) });
    this.publishBadge();
  }

  // The launcher shows the count, or nothing (null, never 0) once none is left.
  private publishBadge(): void {
    const size = this.state.unseenResults.size;
    const count = size > 0 ? size : null;
    if (count === this.lastBadge) return;
    this.lastBadge = count;
    (this.options.setBadge ?? setBadge)(count).catch(ignore);
  }
}
