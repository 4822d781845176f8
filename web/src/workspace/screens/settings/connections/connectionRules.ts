// How the connections page reads the workspace's connection store: which
// alert it shows, what each card says, and what the form accepts.

export interface ConnectionCard {
  readonly id: string;
  readonly label: string;
  readonly provider: string;
  readonly baseURL: string;
  readonly defaultModel: string;
  readonly status: string;
  readonly keySaved: boolean;
  readonly keyState: string;
  readonly credentialRequired: boolean;
  readonly cleanupPending: boolean;
}

export interface ConnectionStore {
  readonly revision: number;
  readonly defaultConnectionId: string | null;
  readonly activeConnectionId: string | null;
  readonly readOnly: boolean;
  readonly migrationPending: boolean;
  readonly unavailable: boolean;
  readonly recovered: boolean;
  readonly connections: readonly ConnectionCard[];
}

export interface LegacyEntry {
  readonly id: string;
  readonly label: string;
  readonly provider: string;
  readonly baseURL: string;
  readonly defaultModel: string;
  readonly keySaved: boolean;
}

export interface ConnectionInput {
  readonly label: string;
  readonly provider: "openai" | "anthropic";
  readonly baseURL: string;
  readonly defaultModel: string;
  readonly apiKey: string;
}

type Loose = Record<string, unknown>;
const text = (value: unknown) => (typeof value === "string" ? value : "");
const flag = (value: unknown) => value === true;
const idOrNull = (value: unknown) => (typeof value === "string" && value !== "" ? value : null);

function readCard(value: unknown): ConnectionCard | null {
  if (typeof value !== "object" || value === null) return null;
  const entry = value as Loose;
  if (typeof entry.id !== "string" || entry.id === "") return null;
  return {
    id: entry.id,
    label: text(entry.label) || entry.id,
    provider: text(entry.provider),
    baseURL: text(entry.baseURL),
    defaultModel: text(entry.defaultModel),
    status: text(entry.status),
    keySaved: flag(entry.keySaved),
    keyState: text(entry.keyState),
    credentialRequired: flag(entry.credentialRequired),
    cleanupPending: flag(entry.cleanupPending),
  };
}

export function readConnectionStore(value: unknown): ConnectionStore | null {
  if (typeof value !== "object" || value === null) return null;
  const record = value as Loose;
  if (typeof record.revision !== "number") return null;
  const list = Array.isArray(record.connections) ? record.connections : [];
  return {
    revision: record.revision,
    defaultConnectionId: idOrNull(record.defaultConnectionId),
    activeConnectionId: idOrNull(record.activeConnectionId),
    readOnly: flag(record.readOnly),
    migrationPending: flag(record.migrationPending),
    unavailable: flag(record.unavailable),
    recovered: flag(record.recovered),
    connections: list.map(readCard).filter((card): card is ConnectionCard => card !== null),
  };
}

export const storeReadOnly = (store: ConnectionStore) => store.readOnly || store.migrationPending || store.unavailable;

export function storeAlert(store: ConnectionStore): string | null {
  if (!storeReadOnly(store)) return null;
  if (store.migrationPending) return "ws.connections.migrationPending";
  if (store.unavailable) return "ws.connections.unavailable";
  if (store.recovered) return "ws.connections.recovered";
  return "ws.connections.newerStore";
}

// The retry never offers to overwrite the only good backup.
export function migrationButton(store: ConnectionStore): { key: string; n: number } | null {
  if (!store.migrationPending || store.recovered) return null;
  const n = store.connections.filter((card) => !card.credentialRequired).length;
  const unsaved = store.connections.some((card) => !card.keySaved);
  return { key: unsaved ? "ws.connections.confirmMigrate" : "ws.connections.retryMigration", n };
}

export const currentConnectionId = (store: ConnectionStore) => store.activeConnectionId ?? store.defaultConnectionId;

export function pillKey(store: ConnectionStore, card: ConnectionCard): string {
  return store.migrationPending || card.credentialRequired ? "ws.connections.originalPending" : "ws.connections.current";
}

export function keyStateKey(store: ConnectionStore, card: ConnectionCard): string {
  if (card.keyState === "invalid") return "ws.connections.invalidKey";
  if (card.credentialRequired) return "ws.connections.keyRequired";
  if (!card.keySaved || store.migrationPending) return "ws.connections.pending";
  return "ws.connections.savedKey";
}

export function readLegacyEntries(value: unknown): LegacyEntry[] {
  if (!Array.isArray(value)) throw new Error("Invalid legacy connections");
  return value.flatMap((item) => {
    if (typeof item !== "object" || item === null) return [];
    const entry = item as Loose;
    if (typeof entry.id !== "string" || entry.id === "") return [];
    return [
      {
        id: entry.id,
        label: text(entry.label) || entry.id,
        provider: text(entry.provider),
        baseURL: text(entry.baseURL),
        defaultModel: text(entry.defaultModel),
        keySaved: flag(entry.keySaved),
      },
    ];
  });
}

export const MAX_LABEL = 80;

/** Whether the text is a web address (http or https) a connection can reach. */
export function isWebAddress(text: string): boolean {
  try {
    const url = new URL(text.trim());
    return url.protocol === "https:" || url.protocol === "http:";
  } catch {
    return false;
  }
}

// Whether the form may be sent: a name, a web address, a model, and a key
// unless an existing key is kept.
export function formComplete(input: ConnectionInput, keyRequired: boolean): boolean {
  const label = input.label.trim();
  return label !== "" && label.length <= MAX_LABEL && isWebAddress(input.baseURL) && input.defaultModel.trim() !== "" && (!keyRequired || input.apiKey !== "");
}

/**
 * Whether the workspace already has this older connection: an active one
 * with the same protocol, address and model (an import copies those; the
 * name may have been changed since).
 */
export function alreadyImported(entry: LegacyEntry, cards: readonly ConnectionCard[]): boolean {
  const address = (text: string) => text.trim().replace(/\/+$/, "");
  return cards.some(
    (card) => card.status === "active" && card.provider === entry.provider && address(card.baseURL) === address(entry.baseURL) && card.defaultModel === entry.defaultModel,
  );
}

export const protocolKey = (provider: string) => (provider === "anthropic" ? "ws.connections.anthropic" : "ws.connections.openai");
