// A route-changing settings call runs under the same lock as a Space switch,
// and the Spaces are read again afterwards: a new route may bring another
// active Space.

import type { SpaceSwitcher } from "./spaceSwitch";

export const ROUTE_MUTATION_TEXTS = {
  en: { busy: "Another Space switch is still in progress.", cancelled: "Connection switch cancelled." },
  zh: { busy: "另一个空间切换仍在进行。", cancelled: "已取消连接切换。" },
} as const;

export const ROUTE_RELOAD_TEXTS = {
  clientChanged: "the Tavo engine changed during the route update",
  noSpaces: "the Tavo engine does not support authoritative Spaces",
  notReloaded: "the active Space could not be reloaded",
} as const;

export interface RouteMutationHost {
  client(): { listSpaces(cwd?: string): Promise<unknown> } | null;
  locale(): "en" | "zh";
  mayLeave(): boolean;
  workingFolder(): string;
  // Drops what belonged to the route being left and clears the error line.
  resetEngineState(): void;
}

const activeIdOf = (directory: unknown): string | null => {
  const id = (directory as { activeId?: unknown } | null)?.activeId;
  return typeof id === "string" && id !== "" ? id : null;
};

export async function runRouteMutation<T>(spaces: SpaceSwitcher, host: RouteMutationHost, operation: () => Promise<T>): Promise<T> {
  const texts = ROUTE_MUTATION_TEXTS[host.locale()];
  const client = host.client();
  if (!client || spaces.switching) throw new Error(texts.busy);
  if (!host.mayLeave()) throw new Error(texts.cancelled);
  const folder = host.workingFolder();
  if (!spaces.claim()) throw new Error(texts.busy);
  host.resetEngineState();
  let outcome: { ok: true; value: T } | { ok: false; error: unknown };
  try {
    outcome = { ok: true, value: await operation() };
  } catch (error) {
    outcome = { ok: false, error };
  }
  spaces.release();
  let reloadError: Error | null = null;
  try {
    if (host.client() !== client) throw new Error(ROUTE_RELOAD_TEXTS.clientChanged);
    const directory = await client.listSpaces(folder).catch(() => null);
    const activeId = activeIdOf(directory);
    if (activeId === null) throw new Error(ROUTE_RELOAD_TEXTS.noSpaces);
    if (!(await spaces.switchSpace(activeId, { force: true, activeDirectory: directory }))) throw new Error(ROUTE_RELOAD_TEXTS.notReloaded);
  } catch (error) {
    reloadError = error instanceof Error ? error : new Error(String(error));
  }
  if (!outcome.ok) throw outcome.error;
  if (reloadError) throw reloadError;
  return outcome.value;
}
