// Names and times shown beside messages.

import type { AgentRecord } from "../../core/workspaceView";
import { agentDisplayName } from "../shared/labels";
import { dateTimeFormat } from "../../../i18n/intlFormats";

export function agentName(agent: AgentRecord | null | undefined): string {
  return agentDisplayName(agent ?? undefined) || "Tavo";
}

// Hours and minutes, two digits each, in the interface language.
export function clockTime(locale: string, iso: unknown): string | null {
  if (typeof iso !== "string") return null;
  const ms = Date.parse(iso);
  if (!Number.isFinite(ms)) return null;
  try {
    return dateTimeFormat(locale, { hour: "2-digit", minute: "2-digit" }).format(ms);
  } catch {
    return null;
  }
}
