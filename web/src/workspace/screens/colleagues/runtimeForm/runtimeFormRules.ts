// The colleague runtime form's choices: which efforts a model offers, how a
// chosen effort carries over to another model, the saved selection of a
// loaded model list, and which texts explain a Pi failure.

import { MANUAL_GUIDE, SEPARATE_GUIDE } from "../../settings/runtimes/runtimeRules";

export const EFFORT_LEVELS = ["off", "minimal", "low", "medium", "high", "xhigh", "max"] as const;
export const COMPAT_ENGINE = "tavo";

export interface FormModel {
  readonly id: string;
  readonly label: string;
  readonly supportedReasoningEfforts?: readonly string[];
  readonly recommended?: boolean;
}

export interface ModelData {
  readonly models: readonly FormModel[];
  readonly defaultModelId: string | null;
  readonly selected: { readonly modelId: string | null; readonly effort: string | null } | null;
}

const levelRank = (level: string) => {
  const index = (EFFORT_LEVELS as readonly string[]).indexOf(level);
  return index < 0 ? EFFORT_LEVELS.length : index;
};

// The model's own levels in the fixed order; unknown levels keep their order at the end.
export function modelLevels(runtimeId: string, model: FormModel | undefined): string[] {
  if (runtimeId === "opencode" || !model) return [];
  const unique = [...new Set(model.supportedReasoningEfforts ?? [])];
  return unique
    .map((level, order) => ({ level, order }))
    .sort((a, b) => levelRank(a.level) - levelRank(b.level) || a.order - b.order)
    .map((entry) => entry.level);
}

export function effortChoices(runtimeId: string, model: FormModel | undefined): string[] {
  const levels = modelLevels(runtimeId, model);
  if (levels.length === 0) return [];
  return ["auto", ...(runtimeId === "pi" ? [] : ["engine-default"]), ...levels];
}

export interface CarriedEffort {
  readonly effort: string;
  readonly dropped?: string;
}

export function carryEffort(runtimeId: string, effort: string, model: FormModel | undefined): CarriedEffort {
  if (effort === "auto") return { effort };
  if (effort === "engine-default") return { effort: runtimeId === "pi" ? "auto" : effort };
  if (modelLevels(runtimeId, model).includes(effort)) return { effort };
  return { effort: "auto", dropped: effort };
}

export function savedSelection(data: ModelData): { modelId: string; effort: string } {
  const listed = (id: string | null | undefined) => (id ? data.models.find((model) => model.id === id) : undefined);
  const model =
    listed(data.selected?.modelId) ?? listed(data.defaultModelId) ?? data.models.find((entry) => entry.recommended) ?? data.models[0];
  return { modelId: model?.id ?? "", effort: data.selected?.effort ?? "auto" };
}

// What the engine receives: nothing chosen ("auto") is sent as null.
export function effortToSend(runtimeId: string, effort: string, model: FormModel | undefined): string | null {
  return effort === "auto" || effortChoices(runtimeId, model).length === 0 ? null : effort;
}

export function piMessage(errorText: string): string {
  const text = errorText.toLowerCase();
  const has = (...parts: string[]) => parts.some((part) => text.includes(part.toLowerCase()));
  if (has("changed", "generation unavailable", "agent unavailable", "ws.notice.scopeChanged")) return "ws.rf.piModelsChanged";
  if (has("credential", "authorization pending", "secure settings", "unavailable scoped model connection")) return "ws.rf.piCredentials";
  if (has("Connection unavailable", "No usable connection")) return "ws.rf.piNoConnection";
  return "ws.rf.piModelsUnavailable";
}

const ENGINE_NAMES: Readonly<Record<string, string>> = {
  codex: "Codex",
  claude: "Claude Code",
  opencode: "OpenCode",
  agy: "Antigravity",
  gemini: "Gemini CLI",
  kimi: "Kimi Code",
  copilot: "GitHub Copilot",
  cursor: "Cursor",
  grok: "Grok Build",
};

export function engineName(runtimeId: string, t: (key: string) => string, label?: string): string {
  if (runtimeId === "pi") return t("ws.runtimeName.piBuiltInFixed");
  if (runtimeId === COMPAT_ENGINE) return t("ws.runtimeName.tavoCompatFixed");
  return ENGINE_NAMES[runtimeId] ?? label ?? runtimeId;
}

// A separately signed-in Codex or Claude keeps its own sign-in after an update.
export function presetLoginSource(runtimeId: string, use: string, loginSource: string | undefined): "host" | "isolated" {
  const separate = use === "confirm_update" && (runtimeId === "codex" || runtimeId === "claude") && loginSource === "isolated";
  return separate ? "isolated" : "host";
}

export const needsConfirmation = (use: string) => use === "confirm_first_use" || use === "confirm_update";

export function changedFields(input: {
  engineChanged: boolean;
  initialised: boolean;
  modelId: string;
  effort: string;
  saved: { modelId: string; effort: string };
  hasChoices: boolean;
}): ("engine" | "model" | "effort")[] {
  const fields: ("engine" | "model" | "effort")[] = [];
  if (input.engineChanged) fields.push("engine");
  if (!input.initialised) return fields;
  if (input.modelId !== input.saved.modelId) fields.push("model");
  const effort = input.hasChoices ? input.effort : input.saved.effort;
  if (effort !== input.saved.effort) fields.push("effort");
  return fields;
}

// What the older runtime part offers around the colleague's engine.
export interface AccessOffersInput {
  readonly runtimeId: string;
  readonly available: boolean;
  readonly missing: boolean;
  readonly notInstalled: boolean;
  readonly entry?: { readonly registered?: boolean; readonly loginSource?: string; readonly fingerprint?: string };
  readonly agentScope: string;
  readonly installPressedFor: string | null;
}

export interface AccessOffers {
  // Re-enable a separately signed-in engine with this computer's login.
  readonly switchHost: boolean;
  // "Install in Settings…", until it was pressed once for this colleague and generation.
  readonly install: boolean;
  // The official guide of an engine that is installed by hand.
  readonly manualGuide: boolean;
  readonly expansionInstall: boolean;
}

export function accessOffers(input: AccessOffersInput): AccessOffers {
  const { runtimeId, entry } = input;
  // A binding without a recorded login source was signed in separately.
  const separate = (entry?.loginSource ?? "isolated") === "isolated";
  return {
    switchHost: entry?.registered === true && separate && Boolean(entry.fingerprint) && runtimeId !== "agy",
    install: input.missing && input.installPressedFor !== input.agentScope,
    manualGuide: input.notInstalled && MANUAL_GUIDE.has(runtimeId),
    expansionInstall: !input.available && SEPARATE_GUIDE.has(runtimeId),
  };
}
