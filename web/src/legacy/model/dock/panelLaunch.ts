// Starting a plugin's panel for a project conversation: the panel must apply
// to the folder, and the project must still be the one in view once the
// command has answered, so a panel never lands in another project.
import type { DockConversation } from "./dockHost";
import type { DockModel } from "./DockModel";
import { panelKey } from "./dockRules";
import { readProjectPanels, type ProjectPanel } from "./projectPanels";
import { classifySurfaceKind } from "./surfaceKind";
import { panelTabId, type SurfaceTab } from "./surfaceTabs";

class PanelRefused extends Error {}

const messageOf = (error: unknown): string => (error instanceof Error ? error.message : String(error));
const sameConversation = (a: DockConversation | null, b: DockConversation): boolean => a?.sessionId === b.sessionId && a.cwd === b.cwd;

export function panelTab(conversation: DockConversation, panel: ProjectPanel, url: string): SurfaceTab {
  return {
    type: "legacy-panel",
    id: panelTabId(conversation.sessionId, panel.plugin, panel.id),
    title: panel.title,
    plugin: panel.plugin,
    panelId: panel.id,
    url,
    surfaceKind: classifySurfaceKind(panel.plugin, panel.id, panel.title),
    owner: { place: "projects", sessionId: conversation.sessionId, cwd: conversation.cwd },
    mode: "docked",
  };
}

function startCommand(dock: DockModel, panel: ProjectPanel, cwd: string): Promise<string> {
  return dock.host.native.startPanel({ command: panel.command, args: panel.args, cwd, portHint: panel.port });
}

async function launching<T>(dock: DockModel, key: string, work: () => Promise<T>): Promise<T | null> {
  dock.patch({ launchingPanel: key, errorText: "" });
  try {
    return await work();
  } catch (error) {
    dock.setError(messageOf(error));
    return null;
  } finally {
    dock.patch({ launchingPanel: "" });
  }
}

/** Asks once per folder which panels a project conversation offers; failures leave none. */
export async function loadProjectPanels(dock: DockModel, conversation: DockConversation): Promise<void> {
  const client = dock.host.client();
  if (!client || dock.state.panelsByCwd.has(conversation.cwd)) return;
  try {
    const { panels } = readProjectPanels(await client.projectPanels(conversation.sessionId));
    dock.patch({ panelsByCwd: new Map(dock.state.panelsByCwd).set(conversation.cwd, panels) });
  } catch {
    // A folder without an answer shows no panel buttons.
  }
}

/** From the rail: the panel of an enabled plugin, for the project conversation the window remembers. */
export async function startPluginPanel(dock: DockModel, plugin: string, panelId: string): Promise<void> {
  const { host } = dock;
  const texts = dock.texts();
  if (!host.plugins().some((entry) => entry.name === plugin && entry.enabled)) return dock.setError(texts.pluginDisabled);
  const project = host.rememberedProject();
  if (!project || project.place !== "projects") {
    dock.setError(texts.needProject);
    host.showProjects();
    return;
  }
  if (!host.mayLeave()) return;
  const client = host.client();
  if (!client) return dock.setError(texts.notConnected);
  const zone = host.zone();
  await launching(dock, panelKey(plugin, panelId), async () => {
    const answer = readProjectPanels(await client.projectPanels(project.sessionId));
    const panel = answer.panels.find((entry) => entry.plugin === plugin && entry.id === panelId);
    if ((answer.cwd !== null && answer.cwd !== project.cwd) || !panel) throw new PanelRefused(texts.panelNotApplicable);
    const url = await startCommand(dock, panel, project.cwd);
    if (host.client() !== client || host.zone() !== zone || !sameConversation(host.rememberedProject(), project)) throw new PanelRefused(texts.contextChanged);
    if (dock.isPluginDisabled(plugin) || !host.plugins().some((entry) => entry.name === plugin)) throw new PanelRefused(texts.pluginDisabled);
    host.showProjects();
    host.openSession(project.sessionId);
    dock.patch({ panelLoading: true });
    dock.openAndActivate(panelTab(project, panel, url));
  });
}

/** From the project conversation's header. */
export async function openProjectPanel(dock: DockModel, panel: ProjectPanel, conversation: DockConversation): Promise<void> {
  const { host } = dock;
  const texts = dock.texts();
  const existing = dock.state.surfaces.tabs.find((tab) => tab.id === panelTabId(conversation.sessionId, panel.plugin, panel.id));
  if (existing) {
    dock.selectTab(existing.id);
    return;
  }
  if (dock.isPluginDisabled(panel.plugin)) return dock.setError(texts.pluginDisabled);
  if (!host.mayLeave()) return;
  await launching(dock, panelKey(panel.plugin, panel.id), async () => {
    const url = await startCommand(dock, panel, conversation.cwd);
    if (host.zone() !== "projects" || !sameConversation(host.selected(), conversation) || !sameConversation(host.rememberedProject(), conversation)) {
      throw new PanelRefused(texts.contextChanged);
    }
    if (dock.isPluginDisabled(panel.plugin)) throw new PanelRefused(texts.pluginDisabled);
    dock.patch({ panelLoading: true });
    dock.openAndActivate(panelTab(conversation, panel, url));
  });
}
