// How both interfaces name engines (runtimes) and decide which controls an
// engine gets.

import { createTranslator } from "../../i18n/translator";

const FIXED_NAMES: Readonly<Record<string, string>> = {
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

const CATALOGUE_NAMES: Readonly<Record<string, string>> = {
  tavo: "ws.runtimeName.tavoCompatFixed",
  pi: "ws.runtimeName.piBuiltInFixed",
};

const SUPPORTED_LOCALES = new Set(["en", "zh-Hans", "zh-Hant"]);
const localeOf = (locale: string) => (SUPPORTED_LOCALES.has(locale) ? locale : "zh-Hans");

export function runtimeDisplayName(id: string, locale: string): string | undefined {
  if (Object.hasOwn(CATALOGUE_NAMES, id)) return createTranslator(localeOf(locale))(CATALOGUE_NAMES[id]!);
  return Object.hasOwn(FIXED_NAMES, id) ? FIXED_NAMES[id] : undefined;
}

const EXPANSION = new Set(["kimi", "copilot", "cursor", "grok"]);

export const hostLoginOnlyRuntimes: readonly string[] = Object.freeze(["opencode", "gemini", "kimi", "copilot", "cursor", "grok"]);

export function isExpansionRuntime(id: string): boolean {
  return EXPANSION.has(id);
}

// The makers' own documentation, where each CLI's installation is described.
const INSTALL_GUIDES: Readonly<Record<string, string>> = {
  copilot: "https://docs.github.com/copilot",
  cursor: "https://docs.cursor.com/",
  grok: "https://docs.x.ai/",
};

export function runtimeInstallGuide(id: string): string | null {
  return Object.hasOwn(INSTALL_GUIDES, id) ? INSTALL_GUIDES[id]! : null;
}

export function runtimeOffersEffort(id: string, efforts: readonly string[] | undefined): boolean {
  if (id === "opencode" || id === "gemini" || id === "kimi") return false;
  if (id === "copilot" || id === "cursor" || id === "grok") return (efforts?.length ?? 0) > 0;
  return true;
}

export function inheritedExtensionsText(id: string, locale: string): string {
  return isExpansionRuntime(id) ? createTranslator(localeOf(locale))("ws.runtimeExpansion.extensionsInherited") : "";
}

export interface EngineOption {
  readonly id: string;
  readonly available: boolean;
  readonly reason?: string;
}

export interface RuntimeAgent {
  readonly ref: string;
  readonly owner?: string;
  readonly spaceId?: string;
  readonly allowedActions?: readonly string[];
  readonly revision?: string | number;
  readonly runtime?: {
    readonly version?: number;
    readonly runtimeId?: string;
    readonly revision?: number;
    readonly spaceId?: string;
    readonly agentRef?: string;
  } | null;
}

export interface RuntimeChangeRequest {
  readonly ref: string;
  readonly runtimeId: string;
  readonly expectedRevision: number;
  readonly expectedAgentRevision: string | number;
}

export function runtimeChangeRequest(agent: RuntimeAgent, runtimeId: string, options: readonly EngineOption[]): RuntimeChangeRequest | null {
  const runtime = agent.runtime;
  const fits =
    runtime &&
    runtime.version === 1 &&
    runtime.spaceId === "personal" &&
    runtime.spaceId === agent.spaceId &&
    runtime.agentRef === agent.ref &&
    agent.owner === "personal" &&
    agent.allowedActions?.includes("edit_profile") &&
    agent.revision !== undefined &&
    Number.isSafeInteger(runtime.revision) &&
    (runtime.revision ?? -1) >= 0 &&
    runtimeId !== runtime.runtimeId &&
    options.some((option) => option.id === runtimeId && option.available);
  return fits ? { ref: agent.ref, runtimeId, expectedRevision: runtime!.revision!, expectedAgentRevision: agent.revision! } : null;
}
