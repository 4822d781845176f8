// The hiring dialog's form turned into the request `agents.create` takes.

import { parseTraits } from "../../../ui/portrait/agentProfile";
import type { RuntimeOption } from "./agentRecords";

const MAX_SLUG = 64;

/** The stable username: lower-case, runs of other characters as "-", no "-" at either end. */
export function usernameSlug(input: string): string {
  return input
    .trim()
    .toLowerCase()
    .replace(/[^a-z0-9._-]+/gu, "-")
    .replace(/^-+|-+$/g, "")
    .slice(0, MAX_SLUG);
}

export const portraitRef = (slug: string): string => `global:${slug || "new-agent"}`;

export function previewName(displayName: string, slug: string, fallback: string): string {
  return displayName.trim() || slug.replace(/[._-]/g, " ").trim() || fallback;
}

/** The runtime the dialog starts with: the chosen one, else "pi", else "tavo" when available. */
export function defaultRuntime(options: readonly RuntimeOption[], chosen?: string): string | null {
  for (const id of [chosen, "pi", "tavo"]) if (id && options.some((option) => option.id === id && option.available)) return id;
  return null;
}

export interface HireForm {
  readonly username: string;
  readonly displayName: string;
  readonly title: string;
  readonly bio: string;
  readonly traits: string;
  readonly emoji: string;
  readonly character: string;
  readonly accent: string;
  readonly brief: string;
  readonly runtimeId: string | null;
  readonly blueprint?: Record<string, unknown>;
  // A blueprint's portrait; the form has no field for it.
  readonly avatar?: string;
}

export interface HireRequest {
  readonly id: string;
  readonly description: string;
  readonly instructions: string;
  readonly runtimeId?: string;
  readonly blueprint?: Record<string, unknown>;
  readonly profile: Record<string, unknown> & { readonly displayName: string };
}

export function canHire(form: HireForm, options: readonly RuntimeOption[], saving: boolean): boolean {
  const runtimeReady = options.length === 0 || options.some((option) => option.id === form.runtimeId && option.available);
  return !saving && runtimeReady && usernameSlug(form.username) !== "" && form.displayName.trim() !== "";
}

export function hireRequest(form: HireForm, options: readonly RuntimeOption[]): HireRequest {
  const profile: Record<string, unknown> = { displayName: form.displayName.trim() };
  const optional: [string, string][] = [
    ["title", form.title.trim()],
    ["bio", form.bio.trim()],
    ["emoji", form.emoji.trim()],
    ["accent", form.accent.trim()],
    ["character", form.character.trim().toLowerCase()],
  ];
  for (const [key, value] of optional) if (value !== "") profile[key] = value;
  if (form.avatar) profile.avatar = form.avatar;
  const traits = parseTraits(form.traits);
  if (traits.length > 0) profile.traits = traits;
  return {
    id: usernameSlug(form.username),
    description: form.bio.trim() || form.title.trim(),
    instructions: form.brief.trim(),
    ...(options.length > 0 && form.runtimeId ? { runtimeId: form.runtimeId } : {}),
    ...(form.blueprint ? { blueprint: form.blueprint } : {}),
    profile: profile as HireRequest["profile"],
  };
}
