// The Computer Use card: load, save and the browser control install, each
// answer for an earlier client or folder dropped.

import { Store } from "../../../lib/store";
import { appsText, parseApps, readComputerSettings, type ComputerMode, type ComputerSettings } from "./computerUse";

export interface ComputerUseState {
  readonly settings: ComputerSettings | null;
  readonly mode: ComputerMode;
  readonly apps: string;
  readonly loading: boolean;
  readonly saving: boolean;
  readonly installing: boolean;
  readonly restartNeeded: boolean;
  readonly notice: { readonly tone: "success" | "error"; readonly text: string } | null;
}

export interface ComputerClient {
  getComputerSettings(cwd?: string): Promise<unknown>;
  saveComputerSettings(mode: string, apps: unknown, cwd?: string): Promise<unknown>;
  installCoreBrowser(): Promise<unknown>;
}

const messageOf = (error: unknown): string => (error instanceof Error ? error.message : String(error));

export class ComputerUseStore extends Store<ComputerUseState> {
  private generation = 0;

  constructor(
    private readonly client: ComputerClient | null,
    private readonly cwd: string | undefined,
    // The window re-reads its plugins after an install.
    private readonly onPluginsChanged: () => void,
    private readonly savedText: string,
  ) {
    super({ settings: null, mode: "off", apps: "", loading: true, saving: false, installing: false, restartNeeded: false, notice: null });
  }

  private patch(change: Partial<ComputerUseState>): void {
    this.setSnapshot({ ...this.getSnapshot(), ...change });
  }

  private fill(settings: ComputerSettings | null): Partial<ComputerUseState> {
    return settings ? { settings, mode: settings.mode, apps: appsText(settings.apps) } : { settings };
  }

  async load(): Promise<void> {
    const generation = ++this.generation;
    this.patch({ loading: true, notice: null });
    if (!this.client) return this.patch({ settings: null, loading: false });
    try {
      const settings = readComputerSettings(await this.client.getComputerSettings(this.cwd));
      if (generation === this.generation) this.patch({ ...this.fill(settings), loading: false });
    } catch (error) {
      if (generation === this.generation) this.patch({ loading: false, notice: { tone: "error", text: messageOf(error) } });
    }
  }

  dispose(): void {
    this.generation += 1;
  }

  edit(change: Partial<Pick<ComputerUseState, "mode" | "apps">>): void {
    this.patch(change);
  }

  async save(): Promise<void> {
    const { settings, saving, mode, apps } = this.getSnapshot();
    if (!this.client || !settings || saving) return;
    const generation = this.generation;
    this.patch({ saving: true, notice: null });
    try {
      const saved = readComputerSettings(await this.client.saveComputerSettings(mode, parseApps(apps), this.cwd));
      if (generation === this.generation) this.patch({ ...this.fill(saved), notice: { tone: "success", text: this.savedText } });
    } catch (error) {
      // The fields keep what was typed.
      if (generation === this.generation) this.patch({ notice: { tone: "error", text: messageOf(error) } });
    } finally {
      if (generation === this.generation) this.patch({ saving: false });
    }
  }

  async installBrowser(): Promise<void> {
    if (!this.client || this.getSnapshot().installing) return;
    const generation = this.generation;
    this.patch({ installing: true, notice: null });
    try {
      const answer = (await this.client.installCoreBrowser()) as { plugin?: { enabled?: unknown; version?: unknown }; restartRequired?: unknown } | null;
      if (generation !== this.generation) return;
      const settings = this.getSnapshot().settings;
      const plugin = answer?.plugin ?? {};
      const browser = { installed: true, enabled: plugin.enabled === true, ...(typeof plugin.version === "string" ? { version: plugin.version } : {}) };
      this.patch({ settings: settings ? { ...settings, browser } : settings, restartNeeded: answer?.restartRequired === true });
      this.onPluginsChanged();
    } catch (error) {
      if (generation === this.generation) this.patch({ notice: { tone: "error", text: messageOf(error) } });
    } finally {
      if (generation === this.generation) this.patch({ installing: false });
    }
  }
}
