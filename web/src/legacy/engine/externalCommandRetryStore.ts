import { isCount, isObject, isTextOfLength } from "../../lib/json";
import { sha256Hex } from "./sha256";
import { pageStorage, readText, writeText, type KeyValueStorage } from "./storage";

export const EXTERNAL_COMMAND_RETRIES_KEY = "tavo.external-command-retries.v1";
export const COMMAND_RETENTION_MS = 86_400_000;
export const MAX_COMMANDS = 32;
const MAX_RECORD_TEXT = 32_768;

export const EXTERNAL_COMMAND_METHODS = [
  "external.sessions.submit",
  "external.sessions.steer",
  "external.sessions.interrupt",
] as const;

export type ExternalCommandMethod = (typeof EXTERNAL_COMMAND_METHODS)[number];

export interface ExternalCommandEntry {
  readonly version: 1;
  readonly method: ExternalCommandMethod;
  readonly resourceId: string;
  readonly fingerprint: string;
  readonly commandId: string;
  readonly updatedAt: number;
}

export interface ExternalCommandRecord {
  readonly salt: string;
  readonly commands: readonly ExternalCommandEntry[];
}

export interface ExternalCommandRetryStoreOptions {
  readonly storage?: KeyValueStorage | null;
  readonly now?: () => number;
  readonly uuid?: () => string;
  readonly fingerprint?: (text: string) => string;
}

const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-[1-8][0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/i;
const FINGERPRINT = /^[0-9a-f]{64}$/;

const isUuid = (value: unknown): value is string => typeof value === "string" && UUID.test(value);

function isMethod(value: unknown): value is ExternalCommandMethod {
  return (EXTERNAL_COMMAND_METHODS as readonly unknown[]).includes(value);
}

function readEntry(value: unknown): ExternalCommandEntry | null {
  if (!isObject(value) || value.version !== 1 || !isMethod(value.method)) return null;
  const { resourceId, fingerprint, commandId, updatedAt } = value;
  if (!isTextOfLength(resourceId, 1, 256) || typeof fingerprint !== "string" || !FINGERPRINT.test(fingerprint)) return null;
  if (!isUuid(commandId) || !isCount(updatedAt)) return null;
  return { version: 1, method: value.method, resourceId, fingerprint, commandId, updatedAt };
}

function readRecord(text: string | null): ExternalCommandRecord | null {
  if (text === null || text.length > MAX_RECORD_TEXT) return null;
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return null;
  }
  if (!isObject(value) || value.version !== 1 || !isUuid(value.salt)) return null;
  if (!Array.isArray(value.commands) || value.commands.length > MAX_COMMANDS) return null;
  const commands: ExternalCommandEntry[] = [];
  for (const entry of value.commands) {
    const checked = readEntry(entry);
    if (!checked) return null;
    commands.push(checked);
  }
  return { salt: value.salt, commands };
}

// Command ids of external-session commands, kept across retries and page
// restarts so the engine can recognise a command it already has. Only a
// salted fingerprint of the command's text is stored, never the text.
export class ExternalCommandRetryStore {
  private readonly storage: KeyValueStorage | null;
  private readonly now: () => number;
  private readonly uuid: () => string;
  private readonly fingerprint: (text: string) => string;
  private readonly salt: string;
  private commands: ExternalCommandEntry[];

  constructor(options: ExternalCommandRetryStoreOptions = {}) {
    this.storage = options.storage === undefined ? pageStorage() : options.storage;
    this.now = options.now ?? (() => Date.now());
    this.uuid = options.uuid ?? (() => crypto.randomUUID());
    this.fingerprint = options.fingerprint ?? sha256Hex;
    const stored = this.read();
    this.salt = stored?.salt ?? this.uuid();
    this.commands = stored ? [...stored.commands] : [];
    this.prune();
  }

  begin(method: ExternalCommandMethod, resourceId: string, payloadText: string): string {
    const fingerprint = this.fingerprint([this.salt, method, resourceId, payloadText].join("\u0000"));
    this.prune();
    const known = this.commands.find(
      (entry) => entry.method === method && entry.resourceId === resourceId && entry.fingerprint === fingerprint,
    );
    if (known) return known.commandId;
    const commandId = this.uuid();
    const entry = readEntry({ version: 1, method, resourceId, fingerprint, commandId, updatedAt: this.now() });
    // A command the record cannot hold still gets an id; it just is not kept.
    if (!entry) return commandId;
    this.commands.push(entry);
    this.prune();
    this.persist();
    return commandId;
  }

  settle(commandId: string): void {
    if (commandId.length === 0) return;
    const before = this.commands.length;
    this.commands = this.commands.filter((entry) => entry.commandId !== commandId);
    if (this.commands.length !== before) this.persist();
  }

  prune(): void {
    const oldest = this.now() - COMMAND_RETENTION_MS;
    this.commands = this.commands
      .filter((entry) => entry.updatedAt >= oldest)
      .sort((a, b) => a.updatedAt - b.updatedAt)
      .slice(-MAX_COMMANDS);
  }

  read(): ExternalCommandRecord | null {
    return readRecord(readText(this.storage, EXTERNAL_COMMAND_RETRIES_KEY));
  }

  persist(): void {
    const text = this.commands.length === 0 ? null : JSON.stringify({ version: 1, salt: this.salt, commands: this.commands });
    writeText(this.storage, EXTERNAL_COMMAND_RETRIES_KEY, text);
  }
}
