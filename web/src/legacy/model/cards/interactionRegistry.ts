// Delegated questions and approvals by id, each with the outcome once one
// is known. Plain values: every change answers a new registry.
export const OUTCOMES = ["answered", "cancelled", "timed_out", "interrupted"] as const;
export type Outcome = (typeof OUTCOMES)[number];

export interface RegistryEntry<R> {
  // Null for a stub made from a resolved event of an unknown request.
  readonly request: R | null;
  readonly sessionId: string;
  readonly turnId: string;
  readonly outcome?: Outcome;
}

export type Registry<R> = ReadonlyMap<string, RegistryEntry<R>>;

export const MAX_ENTRIES = 128;

interface Timed {
  readonly sessionId: string;
  readonly turnId: string;
  readonly expiresAt: string;
}

const expired = (request: Timed | null, now: number) => !request || !(Date.parse(request.expiresAt) > now);

export const isOpen = <R extends Timed>(entry: RegistryEntry<R>, now: number): boolean =>
  entry.outcome === undefined && !expired(entry.request, now);

/** Adds a valid request with a new id, making room from the oldest closed entries. */
export function addRequest<R extends Timed>(registry: Registry<R>, id: string, request: R, now: number): Registry<R> {
  if (registry.has(id)) return registry;
  const next = new Map(registry);
  for (const [key, entry] of registry) {
    if (next.size < MAX_ENTRIES) break;
    if (!isOpen(entry, now)) next.delete(key);
  }
  if (next.size >= MAX_ENTRIES) return registry;
  next.set(id, { request, sessionId: request.sessionId, turnId: request.turnId });
  return next;
}

/** A resolved event closes a matching open entry; an unknown id leaves a closed stub. */
export function resolve<R>(
  registry: Registry<R>,
  id: string,
  sessionId: string,
  turnId: string,
  outcome: Outcome,
): Registry<R> {
  const entry = registry.get(id);
  const next = new Map(registry);
  if (!entry) {
    next.set(id, { request: null, sessionId, turnId, outcome });
    if (next.size > MAX_ENTRIES) next.delete(next.keys().next().value as string);
    return next;
  }
  if (entry.outcome !== undefined || entry.sessionId !== sessionId || entry.turnId !== turnId) return registry;
  next.set(id, { ...entry, outcome });
  return next;
}

/** Entries the snapshot no longer lists were interrupted; listed ones are added. */
export function applyPending<R extends Timed>(
  registry: Registry<R>,
  pending: readonly { id: string; request: R }[],
  now: number,
): Registry<R> {
  const listed = new Set(pending.map((each) => each.id));
  let next: Registry<R> = new Map(
    [...registry].map(([id, entry]) =>
      entry.outcome === undefined && !listed.has(id) ? [id, { ...entry, outcome: "interrupted" }] : [id, entry],
    ),
  );
  for (const each of pending) next = addRequest(next, each.id, each.request, now);
  return next;
}

/** An external turn's end closes what that turn still had open. */
export function interruptTurn<R extends Timed>(
  registry: Registry<R>,
  sessionIds: readonly string[],
  turnId: string,
  now: number,
): Registry<R> {
  return new Map(
    [...registry].map(([id, entry]) =>
      isOpen(entry, now) && entry.turnId === turnId && sessionIds.includes(entry.sessionId)
        ? [id, { ...entry, outcome: "interrupted" }]
        : [id, entry],
    ),
  );
}
