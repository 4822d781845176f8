// Deleting a colleague archives it: running work stops, schedules pause, the
// conversation stays, and Undo restores the colleague the Core returned.

import type { Phrase } from "../../../i18n/workspacePhrases";
import type { ArchiveResult, ArchiveStatus } from "../../core/archiveRecords";
import type { AgentRecord } from "../../core/workspaceView";

export interface ArchiveModel {
  agentArchiveStatus(agent: AgentRecord): Promise<ArchiveStatus>;
  setAgentArchived(agent: AgentRecord, archived: boolean, status?: ArchiveStatus): Promise<ArchiveResult>;
}

export interface ArchiveHost {
  readonly model: ArchiveModel;
  readonly phrase: Phrase;
  scope(): string;
  confirm(agent: AgentRecord, name: string, status: ArchiveStatus): void;
  closeConfirm(): void;
  notify(text: string, undo?: () => Promise<void>): void;
}

const REASON_PHRASE = {
  archive_drain_timeout: "archiveDrainTimeout",
  archive_confirmation_required: "archiveRunsChanged",
  archive_schedule_rollback_failed: "archiveRollbackFailed",
} as const;

export function archiveFailureText(error: unknown, phrase: Phrase): string {
  const reason = (error as { archiveReason?: unknown } | null)?.archiveReason;
  const key = typeof reason === "string" && Object.hasOwn(REASON_PHRASE, reason) ? REASON_PHRASE[reason as keyof typeof REASON_PHRASE] : "archiveFailed";
  return phrase(key);
}

export function deletedNoticeText(name: string, result: ArchiveResult, runs: number, phrase: Phrase): string {
  const paused = result.pausedSchedules;
  const stopped = result.stoppedTasks ?? runs;
  const schedules = paused > 0 ? phrase("pausedSchedules", { n: paused }) : "";
  const text = phrase("deletedNotice", { name, schedules });
  return paused > 0 || stopped > 0 ? `${text} ${phrase("undoArchiveWarning")}` : text;
}

/**
 * One pass of the flow. Without a given status it asks for one and, when the
 * colleague has running work, opens the confirmation instead of archiving;
 * the confirmation runs the flow again with the status it showed.
 */
export async function runArchiveFlow(host: ArchiveHost, agent: AgentRecord, name: string, given?: ArchiveStatus): Promise<void> {
  const scope = host.scope();
  try {
    const status = given ?? (await host.model.agentArchiveStatus(agent));
    if (host.scope() !== scope) return;
    const [workspaceId, generation] = JSON.parse(scope) as [string, string];
    if (status.workspaceId !== workspaceId || status.resourceGeneration !== generation) return;
    if (!given && status.runs.length > 0) {
      host.confirm(agent, name, status);
      return;
    }
    host.closeConfirm();
    const result = await host.model.setAgentArchived(agent, true, status);
    if (host.scope() !== scope) return;
    const archived = result.agent as unknown as AgentRecord;
    host.notify(deletedNoticeText(name, result, status.runs.length, host.phrase), async () => {
      await host.model.setAgentArchived(archived, false);
    });
  } catch (error) {
    if (host.scope() !== scope) return;
    host.closeConfirm();
    host.notify(archiveFailureText(error, host.phrase));
  }
}

/** A run's line in the confirmation: its kind and the start of its task id, when it has one. */
export function runLine(kindLabel: string, taskId: string): string {
  const id = taskId.slice(0, 8);
  return id === "" ? kindLabel : `${kindLabel} · ${id}`;
}
