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

export const ROUTE_TEXTS = {
  en: { busy: "Another Space switch is still in progress.", cancelled: "Connection switch cancelled." },
  zh: { busy: "另一个空间切换仍在进行。", cancelled: "已取消连接切换。" },
} as const;

const ROUTE_RELOAD_TEXTS = {
  engineChanged: "the Tavo engine changed during the route update",
  notAuthoritative: "the Tavo engine does not support authoritative Spaces",
  notReloaded: "the active Space could not be reloaded",
} as const;

export interface SpaceClient {
  listSpaces(cwd?: string): Promise<unknown>;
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
  locale(): "en" | "zh";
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

  /**
   * A route-changing settings call under the switch lock; the Spaces are
   * read again afterwards, since the engine may have moved the active one.
   * The call's own failure comes first, then the reload's.
   */
  async runRouteMutation<T>(operation: () => Promise<T>): Promise<T> {
    const client = this.host.client();
    const texts = ROUTE_TEXTS[this.host.locale()];
    if (!client || this.running) throw new Error(texts.busy);
    if (!this.host.mayLeave()) throw new Error(texts.cancelled);
    const cwd = this.host.workingFolder();
    this.running = true;
    this.host.setSwitching(true);
    this.host.setError("");
    this.host.resetEngineState();
    let answer: T | undefined;
    let failure: { error: unknown } | null = null;
    try {
      answer = await operation();
    } catch (error) {
      failure = { error };
    }
    this.running = false;
    let reloadFailure: Error | null = null;
    try {
      if (this.host.client() !== client) throw new Error(ROUTE_RELOAD_TEXTS.engineChanged);
      const directory = await client.listSpaces(cwd).catch(() => null);
      const activeId = activeIdOf(directory);
      if (activeId === "") throw new Error(ROUTE_RELOAD_TEXTS.notAuthoritative);
      if (!(await this.switchSpace(activeId, { force: true, activeDirectory: directory }))) throw new Error(ROUTE_RELOAD_TEXTS.notReloaded);
    } catch (error) {
      reloadFailure = error instanceof Error ? error : new Error(String(error));
      this.host.setSwitching(false);
    }
    if (failure) throw failure.error;
    if (reloadFailure) throw reloadFailure;
    return answer as T;
  }
}
