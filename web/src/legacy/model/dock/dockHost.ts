// What the dock needs from the window, the engine and the desktop around it.
import type { PluginRecord, SkillRecord } from "../window/engineRecords";
import type { WindowLocale } from "../window/LegacyWindowModel";

export interface DockConversation {
  readonly sessionId: string;
  readonly cwd: string;
  readonly place: "chat" | "projects";
}

export interface DockClient {
  listPlugins(): Promise<unknown>;
  setPlugin(name: string, enabled: boolean): Promise<unknown>;
  listSkills(cwd?: string): Promise<unknown>;
  filesSearch(query: string, sessionId: string, limit?: number): Promise<unknown>;
  projectPanels(sessionId: string): Promise<unknown>;
}

export interface DockNative {
  startPanel(request: { command: string; args: readonly string[]; cwd?: string; portHint?: number | null }): Promise<string>;
  ensureWidth(): Promise<unknown>;
  openWindow(options: { label: string; url: string; title: string; width: number; height: number }): Promise<void>;
  now(): number;
}

export interface DockHost {
  readonly native: DockNative;
  client(): DockClient | null;
  locale(): WindowLocale;
  zone(): string;
  // Shows "projects" as the user's own choice would, remembered.
  showProjects(): void;
  // The conversation the user looks at, in its own zone.
  selected(): DockConversation | null;
  // A listed conversation with the place it belongs to.
  conversation(sessionId: string): DockConversation | null;
  rememberedProject(): DockConversation | null;
  openSession(sessionId: string): void;
  plugins(): readonly PluginRecord[];
  setPlugins(plugins: readonly PluginRecord[]): void;
  setSkills(skills: readonly SkillRecord[]): void;
  // The window's guard before the view changes under the user.
  mayLeave(): boolean;
  confirm(question: string): boolean;
  notice(sessionId: string, text: string): void;
  markUnseen(sessionId: string): void;
  isPersonal(sessionId: string): boolean;
  send(sessionId: string, text: string): Promise<void>;
  compose(text: string): void;
}
