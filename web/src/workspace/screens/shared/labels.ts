// Names as the main screen shows them. Default names arrive as Core catalogue
// keys and are put into the interface language before anything is shown.

import { formatCoreMessage } from "../../../i18n/core-messages";
import type { DirectoryEntry } from "../../core/directory";
import type { AgentRecord } from "../../core/workspaceView";

const WORKSPACE_NAME_KEY = "core.name.workspace";
const ORCHESTRATOR_KEY = "core.name.orchestrator";

interface Identity {
  readonly displayName?: unknown;
  readonly title?: unknown;
  readonly titleSource?: unknown;
  readonly titleKey?: unknown;
}

interface RuntimeLabel {
  readonly id?: unknown;
  readonly label?: unknown;
}

const text = (value: unknown): string => (typeof value === "string" ? value : "");

function identityOf(agent: AgentRecord): Identity {
  const identity = (agent as { identity?: unknown }).identity;
  return typeof identity === "object" && identity !== null ? (identity as Identity) : {};
}

export function workspaceLabel(entry: DirectoryEntry, language: string): string {
  const { labelSource, labelKey } = entry as { labelSource?: unknown; labelKey?: unknown };
  if (labelSource === "default" && labelKey === WORKSPACE_NAME_KEY) return formatCoreMessage(WORKSPACE_NAME_KEY, language);
  return entry.label;
}

export function agentDisplayName(agent: AgentRecord | undefined): string {
  if (!agent) return "";
  return text(identityOf(agent).displayName).trim();
}

/** The agent's title, with the main agent's default title in the interface language. */
export function agentTitle(agent: AgentRecord, language: string): string {
  const identity = identityOf(agent);
  if (agent.kind === "main" && identity.titleSource === "default" && identity.titleKey === ORCHESTRATOR_KEY) {
    return formatCoreMessage(ORCHESTRATOR_KEY, language);
  }
  return text(identity.title).trim();
}

export function runtimeLabel(agent: AgentRecord): string {
  const runtime = (agent.runtime ?? null) as RuntimeLabel | null;
  if (!runtime) return "";
  if (runtime.id === "pi") return "Pi";
  return text(runtime.label) || text(runtime.id);
}
