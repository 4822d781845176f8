// The theme of the Workspace interface: the mode kept by the Workspace Core,
// the local cache that applies it before the Core answers, and the local
// appearance record. Saves are never retried; a failure leaves a notice that
// asks the user to reopen settings.

import { normalizeAppearance, readAppearance, saveAppearance, type Appearance } from "../../theme/appearance";
import { normalizeThemeMode, readThemeMode, saveThemeMode, watchThemeMode, type ThemeMode } from "../../theme/themeMode";
import type { ExecutionDetails, WorkspacePreferences } from "./workspaceSettings";
import { Store } from "../../lib/store";

export type ThemeCard = "daylight" | "violet-glass" | "obsidian";

export const THEME_NOTICE = {
  loadFailed: "ws.theme.loadFailed",
  saveUnknown: "ws.theme.saveUnknown",
  displayUnknown: "ws.theme.displayUnknown",
} as const;

export interface ThemeModel {
  preferences(): Promise<WorkspacePreferences>;
  savePreference(theme: string, expectedRevision: number): Promise<WorkspacePreferences>;
  saveDisplayPreference(executionDetails: ExecutionDetails, collapseDetails: boolean): Promise<WorkspacePreferences>;
  saveTimingDiagnosticsPreference(flag: boolean): Promise<WorkspacePreferences>;
}

export interface ThemeState {
  readonly preference: ThemeMode;
  readonly settings: WorkspacePreferences | null;
  readonly notice: string;
  readonly appearance: Appearance;
  readonly saving: boolean;
}

export class WorkspaceThemeSettings extends Store<ThemeState> {
  private stopWatching: () => void;
  private disposed = false;

  constructor(private readonly model: ThemeModel) {
    super(Object.freeze({ preference: readThemeMode(), settings: null, notice: "", appearance: readAppearance(), saving: false }));
    saveAppearance(this.getSnapshot().appearance);
    this.stopWatching = watchThemeMode(this.getSnapshot().preference);
    void this.load();
  }

  dispose(): void {
    this.disposed = true;
    this.stopWatching();
    this.dropListeners();
  }

  async change(theme: ThemeMode): Promise<boolean> {
    if (!this.writable()) return false;
    this.set({ saving: true });
    try {
      const current = await this.model.preferences();
      const saved = await this.model.savePreference(theme, current.revision);
      this.takeSettings(saved);
      this.set({ notice: "", saving: false });
      return true;
    } catch {
      this.set({ notice: THEME_NOTICE.saveUnknown, saving: false });
      return false;
    }
  }

  changeDetails(executionDetails: ExecutionDetails, collapseDetails: boolean): Promise<boolean> {
    return this.saveDisplay(() => this.model.saveDisplayPreference(executionDetails, collapseDetails));
  }

  changeTimingDiagnostics(flag: boolean): Promise<boolean> {
    return this.saveDisplay(() => this.model.saveTimingDiagnosticsPreference(flag));
  }

  changeAppearance(patch: Partial<Appearance>): void {
    const appearance = normalizeAppearance({ ...this.getSnapshot().appearance, ...patch });
    saveAppearance(appearance);
    this.set({ appearance });
  }

  async chooseTheme(card: ThemeCard): Promise<boolean> {
    const saved = await this.change(card === "daylight" ? "light" : "dark");
    if (saved) this.changeAppearance({ darkTheme: card === "obsidian" ? "obsidian" : "violet-glass" });
    return saved;
  }

  private writable(): boolean {
    const { settings, saving } = this.getSnapshot();
    return settings !== null && settings.readOnly !== true && !saving && !this.disposed;
  }

  private async saveDisplay(save: () => Promise<WorkspacePreferences>): Promise<boolean> {
    if (!this.writable()) return false;
    this.set({ saving: true });
    try {
      const saved = await save();
      this.set({ settings: saved, notice: "", saving: false });
      return true;
    } catch {
      this.set({ notice: THEME_NOTICE.displayUnknown, saving: false });
      return false;
    }
  }

  private async load(): Promise<void> {
    try {
      this.takeSettings(await this.model.preferences());
    } catch {
      this.set({ notice: THEME_NOTICE.loadFailed });
    }
  }

  private takeSettings(settings: WorkspacePreferences): void {
    const preference = normalizeThemeMode(settings.theme);
    saveThemeMode(preference);
    if (preference !== this.getSnapshot().preference && !this.disposed) {
      this.stopWatching();
      this.stopWatching = watchThemeMode(preference);
    }
    this.set({ settings, preference });
  }

  private set(patch: Partial<ThemeState>): void {
    if (this.disposed) return;
    this.setSnapshot(Object.freeze({ ...this.getSnapshot(), ...patch }));
  }
}
