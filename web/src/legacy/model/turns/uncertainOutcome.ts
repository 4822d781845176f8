// Whether a failed send may have reached the engine anyway. Only an engine
// that keeps durable command receipts lets such a send be retried safely
// with the same command id.
export const DURABLE_COMMANDS = "sessions.command-idempotency.durable.v2";

const NEVER_STARTED = "no model or tool action was started";
const UNCERTAIN_PARTS = [
  "idempotency receipt could not be saved",
  "started before tavo could save its terminal outcome",
  "command with an uncertain outcome",
];

export function isUncertainOutcome(message: string, durable: boolean, connected: boolean): boolean {
  if (!durable) return false;
  const text = message.toLowerCase();
  if (text.includes(NEVER_STARTED)) return false;
  if (!connected) return true;
  if (text === "connection closed" || text === "not connected") return true;
  return UNCERTAIN_PARTS.some((part) => text.includes(part));
}
