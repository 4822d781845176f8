import type { KeyValueStorage } from "../storage";

// Browser storage in a map, with every write kept for the test to read.
export class MemoryStorage implements KeyValueStorage {
  readonly values = new Map<string, string>();
  readonly writes: Array<{ key: string; value: string | null }> = [];
  failWrites = false;

  getItem(key: string): string | null {
    return this.values.get(key) ?? null;
  }

  setItem(key: string, value: string): void {
    if (this.failWrites) throw new Error("quota exceeded");
    this.writes.push({ key, value });
    this.values.set(key, value);
  }

  removeItem(key: string): void {
    this.writes.push({ key, value: null });
    this.values.delete(key);
  }

  json(key: string): unknown {
    const text = this.values.get(key);
    return text === undefined ? undefined : JSON.parse(text);
  }
}
