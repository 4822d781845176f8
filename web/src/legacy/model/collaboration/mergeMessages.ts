// One channel's messages from history pages, sync events and own sends: each
// id once, in sequence order when every message has a usable one.

import { MAX_MESSAGES } from "./collaborationLimits";
import type { CollaborationMessage } from "./collaborationState";

const SEQUENCE = /^[1-9][0-9]{0,18}$/;

/** Records keyed by `keyOf`: each keeps its first position, the later record wins. */
export function mergeByKey<T>(records: readonly T[], keyOf: (record: T) => string): T[] {
  const merged = new Map<string, T>();
  for (const record of records) merged.set(keyOf(record), record);
  return [...merged.values()];
}

export function mergeCollaborationMessages(
  existing: readonly CollaborationMessage[],
  incoming: readonly CollaborationMessage[],
  older: boolean,
): CollaborationMessage[] {
  const merged = mergeByKey(older ? [...incoming, ...existing] : [...existing, ...incoming], (message) => message.id);
  if (merged.every((message) => message.sequence !== undefined && SEQUENCE.test(message.sequence))) {
    // Up to 19 digits: BigInt keeps them exact.
    merged.sort((a, b) => {
      const left = BigInt(a.sequence!);
      const right = BigInt(b.sequence!);
      return left < right ? -1 : left > right ? 1 : 0;
    });
  }
  return merged.slice(-MAX_MESSAGES);
}
