import type { Usage } from "../transcript/transcriptItems";

// Engine texts can carry terminal colour sequences; the transcript shows
// plain text.
const COLOUR = /\u001b\[[0-9;]*m/g;

export const stripColourCodes = (text: string): string => text.replace(COLOUR, "");

export const textOf = (value: unknown): string => (typeof value === "string" ? stripColourCodes(value) : "");

const count = (value: unknown): number | undefined => (typeof value === "number" && Number.isFinite(value) && value >= 0 ? value : undefined);

/** A turn's usage as the engine reports it; null when it sent none worth showing. */
export function readUsage(value: unknown): Usage | null {
  if (typeof value !== "object" || value === null) return null;
  const record = value as Record<string, unknown>;
  const input = count(record.input);
  const output = count(record.output);
  if (input === undefined || output === undefined) return null;
  const optional = (["requests", "lastInput", "cachedInput"] as const).flatMap((key) => {
    const each = count(record[key]);
    return each === undefined ? [] : [[key, each] as const];
  });
  return { input, output, ...Object.fromEntries(optional) };
}
