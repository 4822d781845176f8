// The full profile editor's rules, apart from its screen: what the agent may
// change, the identity as edited, and the model and effort choices.

import type { Translate } from "../../i18n/translator";
import { parseTraits, type AgentProfile } from "../portrait/agentProfile";
import type { RuntimeAgent } from "./runtimes";

export interface EditorAgent extends RuntimeAgent {
  readonly name: string;
  readonly description?: string;
  readonly systemRole?: string;
  readonly model?: string;
  readonly reasoningEffort?: string;
  readonly identity?: Partial<AgentProfile> | null;
  readonly runtime?: (RuntimeAgent["runtime"] & { readonly available?: boolean }) | null;
}

export interface EditorModelEntry {
  readonly id: string;
  readonly available?: boolean;
  readonly effortLevels: readonly string[];
}

export const DEFAULT_EDITOR_ACCENT = "#ff695f";

export interface EditorFlags {
  readonly root: boolean;
  readonly editable: boolean;
  readonly executionEditable: boolean;
}

export function editorFlags(agent: EditorAgent): EditorFlags {
  const root = agent.systemRole === "root_orchestrator" || agent.ref === "main";
  const editable = (agent.allowedActions?.includes("edit_profile") ?? false) && agent.revision !== undefined;
  return { root, editable, executionEditable: editable && agent.owner === "personal" && agent.ref !== "main" };
}

export interface IdentityForm {
  readonly name: string;
  readonly title: string;
  readonly bio: string;
  readonly traits: string;
  readonly emoji: string;
  readonly theme: string;
  readonly character: string;
  readonly accent: string;
  readonly avatar: string;
}

const text = (value: unknown): string => (typeof value === "string" ? value : "");

export function initialIdentityForm(agent: EditorAgent): IdentityForm {
  const identity = agent.identity ?? {};
  return {
    name: text(identity.displayName) || agent.name,
    title: text(identity.title),
    bio: text(identity.bio) || text(agent.description),
    traits: (identity.traits ?? []).join(", "),
    emoji: text(identity.emoji),
    theme: text(identity.theme),
    character: text(identity.character),
    accent: text(identity.accent) || DEFAULT_EDITOR_ACCENT,
    avatar: text(identity.avatar),
  };
}

/** The main agent's own identity, loaded into the form as a draft. */
export const DEFAULT_ROOT_IDENTITY: IdentityForm = {
  name: "Tavo",
  title: "Root Orchestrator",
  bio: "Owns the conversation, coordinates the team, and continues verified Codex and Claude Code sessions.",
  traits: "direct, resourceful, evidence-led",
  emoji: "✦",
  theme: "warm editorial studio",
  character: "orchestrator",
  accent: DEFAULT_EDITOR_ACCENT,
  avatar: "",
};

export type EditedIdentity = Omit<AgentProfile, "version" | "source">;

/** The identity as typed: blanks left out, traits split, `character` in lower case. */
export function editedIdentity(form: IdentityForm, agentName: string): EditedIdentity {
  const identity: Record<string, unknown> = { displayName: form.name.trim() || agentName };
  for (const key of ["title", "bio", "emoji", "theme", "accent"] as const) {
    const value = form[key].trim();
    if (value !== "") identity[key] = value;
  }
  const traits = parseTraits(form.traits);
  if (traits.length > 0) identity.traits = traits;
  if (form.avatar !== "") identity.avatar = form.avatar;
  const character = form.character.trim().toLowerCase();
  if (character !== "") identity.character = character;
  return identity as EditedIdentity;
}

/** The model select's ids after its empty "follow the Space" choice. */
export function modelIds(entries: readonly EditorModelEntry[], current: string | undefined): string[] {
  const ids = entries.filter((entry) => entry.available !== false).map((entry) => entry.id);
  if (current) ids.push(current);
  return [...new Set(ids)];
}

export function effectiveModel(choice: string, defaultModel: string | undefined, entries: readonly EditorModelEntry[], agentModel: string | undefined): string | undefined {
  return choice || defaultModel || entries.find((entry) => entry.available !== false)?.id || agentModel;
}

export function effortLevelsOf(model: string | undefined, entries: readonly EditorModelEntry[]): readonly string[] {
  return entries.find((entry) => entry.id === model)?.effortLevels ?? [];
}

const EFFORT_LEVELS = new Set(["off", "minimal", "low", "medium", "high", "xhigh", "max"]);

export const effortLabel = (level: string, t: Translate): string => (EFFORT_LEVELS.has(level) ? t(`ws.profile.effort.${level}`) : level);

export interface EffortOption {
  readonly value: string;
  readonly label: string;
}

/** The effort select's choices for the effective model's levels. */
export function effortOptions(levels: readonly string[], current: string, defaultEffort: string | undefined, t: Translate): EffortOption[] {
  const first =
    levels.length === 0
      ? t("ws.profile.fixedPolicy")
      : t("ws.profile.followSpaceDefaultReasoning", { effort: defaultEffort ? effortLabel(defaultEffort, t) : t("ws.profile.modelAutomatic") });
  const options: EffortOption[] = [{ value: "", label: first }];
  if (current !== "" && !levels.includes(current)) options.push({ value: current, label: effortLabel(current, t) });
  for (const level of levels) options.push({ value: level, label: effortLabel(level, t) });
  return options;
}

/** The effort that survives choosing another model: kept only when that model lists it. */
export function effortAfterModelChange(effort: string, model: string, defaultModel: string | undefined, entries: readonly EditorModelEntry[]): string {
  if (effort === "") return "";
  return effortLevelsOf(model || defaultModel, entries).includes(effort) ? effort : "";
}
