// One request key per write: the same operation with the same input reuses
// its key until the write succeeds, so a retried write is recognised as the
// same one. A password never becomes part of a key: it is replaced by its
// SHA-256 digest first, which still tells an identical retry apart from a
// changed one.

import { sha256Hex } from "../../engine/sha256";

const SECRET_FIELDS = new Set(["password"]);

function withoutSecrets(input: Readonly<Record<string, unknown>>): Record<string, unknown> {
  const safe: Record<string, unknown> = {};
  for (const [name, value] of Object.entries(input)) {
    safe[name] = SECRET_FIELDS.has(name) && typeof value === "string" ? `sha256:${sha256Hex(value)}` : value;
  }
  return safe;
}

export class RequestKeyStore {
  private readonly keys = new Map<string, string>();

  constructor(private readonly uuid: () => string = () => crypto.randomUUID()) {}

  private index(operation: string, input: Readonly<Record<string, unknown>>): string {
    return JSON.stringify([operation, withoutSecrets(input)]);
  }

  key(operation: string, input: Readonly<Record<string, unknown>>): string {
    const index = this.index(operation, input);
    let key = this.keys.get(index);
    if (!key) {
      key = this.uuid();
      this.keys.set(index, key);
    }
    return key;
  }

  // The write went through: its next identical form is a new write.
  forget(operation: string, input: Readonly<Record<string, unknown>>): void {
    this.keys.delete(this.index(operation, input));
  }

  // The stored indexes, for checking that no secret is kept.
  indexes(): string[] {
    return [...this.keys.keys()];
  }
}
