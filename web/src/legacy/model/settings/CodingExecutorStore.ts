// The personal Space's preferred coding worker: one load and save cycle,
// versioned by the engine's revision so that two writers never overwrite
// each other. A failed save blocks the next one until a fresh read.

import { Store } from "../../../lib/store";
import { isCodingExecutor, type CodingExecutor, type CodingSettings, type CodingSettingsUpdate } from "../../engine/operations/codingSettings";

export type CodingPhase = "loading" | "ready" | "saving" | "error" | "unsupported";
export type CodingMessage = "saved" | "load_failed" | "update_failed" | null;

export interface CodingSnapshot {
  readonly phase: CodingPhase;
  readonly settings: CodingSettings | null;
  readonly draft: CodingExecutor;
  readonly message: CodingMessage;
  readonly needsReload: boolean;
}

export interface CodingSettingsClient {
  getCodingSettings(cwd?: string): Promise<CodingSettings | null>;
  updateCodingSettings(update: CodingSettingsUpdate, cwd?: string): Promise<CodingSettings>;
}

const UNSUPPORTED: CodingSnapshot = { phase: "unsupported", settings: null, draft: "auto", message: null, needsReload: false };

export class CodingExecutorStore extends Store<CodingSnapshot> {
  private generation = 0;
  private active = false;

  constructor(
    private readonly client: CodingSettingsClient | null,
    private readonly cwd?: string,
  ) {
    super({ phase: "loading", settings: null, draft: "auto", message: null, needsReload: false });
  }

  private patch(change: Partial<CodingSnapshot>): void {
    this.setSnapshot({ ...this.getSnapshot(), ...change });
  }

  activate(): void {
    this.active = true;
  }

  dispose(): void {
    this.active = false;
    this.generation += 1;
    this.dropListeners();
  }

  private editable(): boolean {
    const { phase, needsReload, settings } = this.getSnapshot();
    return this.active && phase === "ready" && !needsReload && settings?.executorEditable === true;
  }

  select(executor: CodingExecutor): boolean {
    if (!this.editable() || !isCodingExecutor(executor)) return false;
    const changed = executor !== this.getSnapshot().draft;
    this.patch({ draft: executor, message: null });
    return changed;
  }

  async load(): Promise<boolean> {
    if (!this.active || this.getSnapshot().phase === "saving") return false;
    const generation = ++this.generation;
    this.patch({ phase: "loading", message: null });
    if (!this.client) {
      this.setSnapshot(UNSUPPORTED);
      return true;
    }
    try {
      const settings = await this.client.getCodingSettings(this.cwd);
      if (generation !== this.generation) return false;
      this.setSnapshot(settings ? { phase: "ready", settings, draft: settings.executor, message: null, needsReload: false } : UNSUPPORTED);
      return true;
    } catch {
      if (generation !== this.generation) return false;
      this.setSnapshot({ phase: "error", settings: null, draft: "auto", message: "load_failed", needsReload: true });
      return false;
    }
  }

  async save(): Promise<boolean> {
    const { settings, draft } = this.getSnapshot();
    if (!this.client || !settings || !this.editable() || draft === settings.executor) return false;
    const generation = ++this.generation;
    this.patch({ phase: "saving" });
    try {
      const ack = await this.client.updateCodingSettings({ executor: draft, expectedRevision: settings.revision }, this.cwd);
      if (generation !== this.generation) return false;
      // Only an acknowledgement of this very change counts.
      if (ack.executor !== draft || ack.revision <= settings.revision) throw new Error("invalid_coding_settings_ack");
      this.setSnapshot({ phase: "ready", settings: ack, draft: ack.executor, message: "saved", needsReload: false });
      return true;
    } catch {
      if (generation !== this.generation) return false;
      this.setSnapshot({ phase: "ready", settings, draft, message: "update_failed", needsReload: true });
      return false;
    }
  }
}
