// The slice of browser storage the client keeps its records in. Reaching
// localStorage can itself throw (a sandboxed or storage-less page), and then
// the client simply remembers nothing.
export type KeyValueStorage = Pick<Storage, "getItem" | "setItem" | "removeItem">;

export function pageStorage(): KeyValueStorage | null {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    return null;
  }
}

export function readText(storage: KeyValueStorage | null, key: string): string | null {
  if (!storage) return null;
  try {
    return storage.getItem(key);
  } catch {
    return null;
  }
}

// Failed writes are dropped: a full or refused storage must never break
// delivery or a command.
export function writeText(storage: KeyValueStorage | null, key: string, text: string | null): void {
  if (!storage) return;
  try {
    if (text === null) storage.removeItem(key);
    else storage.setItem(key, text);
  } catch {
    // Ignored on purpose.
  }
}
