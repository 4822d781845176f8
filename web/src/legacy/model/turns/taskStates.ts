import { isObject, type JsonObject } from "../../../lib/json";

const orderOf = (state: JsonObject) =>
  typeof state.streamId === "string" && typeof state.sequence === "number" && state.sequence > 0
    ? { stream: state.streamId, sequence: state.sequence }
    : null;

/** Task states of one stream arrive numbered; an older or repeated one is stale. */
export function isNewerTaskState(stored: JsonObject | undefined, incoming: JsonObject): boolean {
  if (!stored) return true;
  const before = orderOf(stored);
  const after = orderOf(incoming);
  if (!before || !after || before.stream !== after.stream) return true;
  return after.sequence > before.sequence;
}

export const isActiveTaskState = (state: unknown): state is JsonObject =>
  isObject(state) && (state.state === "running" || state.state === "waiting");

/** The task state a turn end leaves behind. */
export function finishedTaskState(
  state: JsonObject,
  end: { stopRequested: boolean; error: string; status: string },
  now: Date,
): JsonObject {
  let outcome: string;
  if (end.stopRequested) outcome = "paused";
  else if (end.error) outcome = "blocked";
  else if (end.status === "paused") outcome = "paused";
  else if (end.status && end.status !== "completed") outcome = "blocked";
  else outcome = "completed";
  const at = now.toISOString();
  const { approval: _dropped, ...rest } = state;
  return {
    ...rest,
    state: outcome,
    taskStatus: outcome,
    phase: "finished",
    at,
    updatedAt: at,
    lastOutcome: outcome === "completed" ? "completed" : outcome === "paused" ? "interrupted" : "error",
  };
}
