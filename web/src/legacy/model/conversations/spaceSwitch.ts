// Changing the active Space is one transaction behind the shield: the engine
// must agree on the new Space and hand over its conversations and agent
// catalog, or the window returns to the Space it left.

import type { SpaceLookup } from "./conversationSpace";

const ERROR_UNITS = 260;

export const SPACE_SWITCH_TEXTS = {
  differentSpace: "the engine returned a different active Space",
  noCatalog: "the engine did not return an Agent catalog for the active Space",
  catalogMismatch: "the Agent catalog does not match the active Space",
} as const;

export interface SpaceClient {
  useSpace(spaceId: string, cwd?: string): Promise<unknown>;
  listSessions(cwd?: string): Promise<unknown>;
  listAgents(scope?: { cwd?: string }): Promise<unknown>;
}

export interface SpaceLoad {
  readonly directory: unknown;
  readonly sessions: unknown;
  readonly agents: unknown;
}

export interface SpaceSwitchHost {
  client(): SpaceClient | null;
  directory(): SpaceLookup | null;
  workingFolder(): string;
  // Leaving the current conversation may be refused.
  mayLeave(): boolean;
  setSwitching(switching: boolean): void;
  // Drops what belonged to the Space being left.
  resetEngineState(): void;
  apply(load: SpaceLoad): void;
  clearDirectory(): void;
  setError(text: string): void;
}

const activeIdOf = (directory: unknown): string => {
  const id = (directory as { activeId?: unknown } | null)?.activeId;
  return typeof id === "string" ? id : "";
};

export class SpaceSwitcher {
  private generation = 0;
  private running = false;

  constructor(private readonly host: SpaceSwitchHost) {}

  get switching(): boolean {
    return this.running;
  }

  /** Holds the switching flag for a route change; false while a switch runs. */
  claim(): boolean {
    if (this.running) return false;
    this.running = true;
    this.host.setSwitching(true);
    return true;
  }

  release(): void {
    this.running = false;
    this.host.setSwitching(false);
  }

  private async load(client: SpaceClient, spaceId: string, cwd: string, given?: unknown): Promise<SpaceLoad> {
    const directory = given ?? (await client.useSpace(spaceId, cwd));
    if (activeIdOf(directory) !== spaceId) throw new Error(SPACE_SWITCH_TEXTS.differentSpace);
    const [sessions, agents] = await Promise.all([client.listSessions(), client.listAgents({ cwd })]);
    const list = (agents as { agents?: unknown } | null)?.agents;
    if (!Array.isArray(list)) throw new Error(SPACE_SWITCH_TEXTS.noCatalog);
    if (list.some((agent) => typeof agent?.spaceId === "string" && agent.spaceId !== spaceId)) throw new Error(SPACE_SWITCH_TEXTS.catalogMismatch);
    return { directory, sessions, agents };
  }

  async switchSpace(spaceId: string, options: { force?: boolean; activeDirectory?: unknown } = {}): Promise<boolean> {
    const client = this.host.client();
    if (!client || this.running) return false;
    const previous = this.host.directory();
    if (previous?.activeId === spaceId && !options.force) return true;
    if (!this.host.mayLeave()) return false;
    const generation = ++this.generation;
    const stale = () => generation !== this.generation || this.host.client() !== client;
    const cwd = this.host.workingFolder();
    this.running = true;
    this.host.setSwitching(true);
    this.host.setError("");
    this.host.resetEngineState();
    try {
      const loaded = await this.load(client, spaceId, cwd, options.activeDirectory);
      if (stale()) return false;
      this.host.apply(loaded);
      return true;
    } catch (error) {
      if (stale()) return false;
      const message = (error instanceof Error ? error.message : String(error)).slice(0, ERROR_UNITS);
      try {
        if (!previous) throw new Error("no Space to return to");
        const restored = await this.load(client, previous.activeId, cwd);
        if (!stale()) this.host.apply(restored);
      } catch {
        if (!stale()) this.host.clearDirectory();
      }
      this.host.setError(message);
      return false;
    } finally {
      if (generation === this.generation) {
        this.running = false;
        this.host.setSwitching(false);
      }
    }
  }
}
