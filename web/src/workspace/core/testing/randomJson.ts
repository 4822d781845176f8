// Seeded random JSON for property tests; the same seed gives the same values.

export type Random = () => number;

export function seededRandom(seed: number): Random {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

function pick<T>(random: Random, items: readonly T[]): T {
  return items[Math.floor(random() * items.length)] as T;
}

const UUID = "0f8e2c1a-3b4d-4e5f-8a9b-0c1d2e3f4a5b";

// Field names and values the validators care about, so that random objects
// often come close to valid records instead of missing every rule.
const KEYS = [
  "schemaVersion", "workspaceId", "resourceGeneration", "agentId", "sessionId", "runId", "attemptId",
  "historyStart", "requestId", "nativeTurnId", "itemId", "seq", "text", "draft", "evidenceVerified",
  "syntheticOnly", "executionMode", "revision", "activeWorkspaceId", "workspaces", "active", "label",
  "selectedAgentId", "agents", "kind", "state", "conversation", "history", "role", "content",
  "connections", "approvals", "runtimeOptions", "inheritance", "runtime", "id", "available", "mime",
  "bytes", "media", "reason", "running", "capabilities", "runtimePlatform", "hostAtMs", "__proto__",
  "constructor", "toString",
];

const STRINGS = [
  "", " ", "en", UUID, UUID.toUpperCase(), `ws_${UUID}`, `ag_${UUID}`, `WS_${UUID}`, "workspace",
  "synthetic", "main", "colleague", "active", "archived", "user", "assistant", "tool", "ready", "failed",
  "image/png", "a".repeat(64), "\u000b", "line\nbreak", "x".repeat(24001), "\u{1F600}",
];

const NUMBERS = [0, 1, -1, 0.5, 4000, 4001, 4096, 4097, 65535, 1e308, -0, Number.MAX_SAFE_INTEGER, 2 ** 53];

export function randomJson(random: Random, depth = 4): unknown {
  const roll = random();
  if (depth <= 0 || roll < 0.35) {
    const scalar = random();
    if (scalar < 0.1) return null;
    if (scalar < 0.25) return random() < 0.5;
    if (scalar < 0.55) return pick(random, NUMBERS);
    if (scalar < 0.65) return Math.floor(random() * 2000 - 1000) / (random() < 0.5 ? 1 : 7);
    return pick(random, STRINGS);
  }
  if (roll < 0.6) {
    return Array.from({ length: Math.floor(random() * 5) }, () => randomJson(random, depth - 1));
  }
  const record: Record<string, unknown> = {};
  const size = Math.floor(random() * 8);
  for (let i = 0; i < size; i += 1) {
    // defineProperty, so that "__proto__" becomes a key instead of a prototype.
    Object.defineProperty(record, pick(random, KEYS), {
      value: randomJson(random, depth - 1),
      enumerable: true,
      writable: true,
      configurable: true,
    });
  }
  return record;
}

// Goes through JSON text, as socket data does, so keys like "__proto__"
// arrive as own properties exactly as JSON.parse makes them.
export function asParsedJson(value: unknown): unknown {
  return JSON.parse(JSON.stringify(value));
}
