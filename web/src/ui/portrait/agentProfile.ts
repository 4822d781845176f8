// An agent's identity record as both interfaces edit and draw it.

export interface AgentProfile {
  readonly version: 1;
  readonly displayName: string;
  readonly title?: string;
  readonly bio?: string;
  readonly traits?: readonly string[];
  readonly emoji?: string;
  readonly avatar?: string;
  readonly theme?: string;
  readonly accent?: string;
  readonly character?: string;
  readonly source?: string;
}

export const MAX_TRAITS = 6;
const TRAIT_BREAKS = /[,，、]/;

/** Traits as typed: split at ",", "，" or "、", trimmed, empty parts dropped, the first six kept. */
export function parseTraits(text: string): string[] {
  return text
    .split(TRAIT_BREAKS)
    .map((part) => part.trim())
    .filter((part) => part !== "")
    .slice(0, MAX_TRAITS);
}
