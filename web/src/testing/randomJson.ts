// Arbitrary JSON for property tests, leaning towards the field names and
// values the validators care about.
import fc from "fast-check";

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

const scalar: fc.Arbitrary<unknown> = fc.oneof(
  fc.constant(null),
  fc.boolean(),
  fc.constantFrom(...NUMBERS),
  fc.integer({ min: -1000, max: 1000 }).chain((n) => fc.constantFrom(n, n / 7)),
  fc.constantFrom(...STRINGS),
);

// Values nested at most `depth` levels. Objects draw their keys from KEYS, so
// random objects often come close to valid records instead of missing every
// rule; "__proto__" becomes an own key, as JSON.parse makes it.
export function json(depth = 4): fc.Arbitrary<unknown> {
  const { value } = fc.letrec((tie) => ({
    value: fc.oneof(
      { maxDepth: depth, depthIdentifier: "json" },
      scalar,
      fc.array(tie("value"), { maxLength: 4, depthIdentifier: "json" }),
      fc.dictionary(fc.constantFrom(...KEYS), tie("value"), { maxKeys: 7, depthIdentifier: "json" }),
    ),
  }));
  return value;
}

// `record` with one value somewhere inside it replaced by a random one.
export function mutated(record: unknown): fc.Arbitrary<unknown> {
  return fc.tuple(fc.array(fc.nat(), { minLength: 4, maxLength: 4 }), fc.nat(3), json(2)).map(([picks, stopAt, replacement]) => {
    const copy = structuredClone(record);
    let target: unknown = copy;
    for (const [depth, pick] of picks.entries()) {
      if (typeof target !== "object" || target === null) break;
      const keys = Object.keys(target);
      if (keys.length === 0) break;
      const key = keys[pick % keys.length] as string;
      const child = (target as Record<string, unknown>)[key];
      if (depth === stopAt || typeof child !== "object" || child === null) {
        (target as Record<string, unknown>)[key] = replacement;
        break;
      }
      target = child;
    }
    return copy;
  });
}

// Goes through JSON text, as socket data does, so keys like "__proto__"
// arrive as own properties exactly as JSON.parse makes them.
export function asParsedJson(value: unknown): unknown {
  return JSON.parse(JSON.stringify(value));
}
