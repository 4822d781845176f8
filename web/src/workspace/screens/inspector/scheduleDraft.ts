// A colleague's schedule as the panel edits it: the draft of its texts, and
// the save request's input made from it.

import { ruleExpr, type ScheduleRecord } from "../../core/featureList";
import type { ScheduleInput } from "../../model/featureOperations";
import { isCronExpression } from "../settings/schedules/cronExpression";
import { isKnownZone } from "../settings/schedules/scheduleTime";

export interface ScheduleDraft {
  readonly name: string;
  readonly expr: string;
  readonly tz: string;
  readonly task: string;
}

export const SCHEDULE_NAME_LIMIT = 60;

/** The save request's input: every text trimmed, the owner and enabled state kept. */
export function scheduleInput(schedule: ScheduleRecord, draft: ScheduleDraft, agentId: string): ScheduleInput {
  return {
    id: schedule.id,
    name: draft.name.trim(),
    schedule: { kind: "cron", expr: draft.expr.trim() },
    tz: draft.tz.trim(),
    task: draft.task.trim(),
    agentId,
    enabled: schedule.enabled,
  };
}

/** The fields whose text the scheduler could not run: a cron rule that is not one, a zone it does not know. */
export function draftProblems(draft: ScheduleDraft): ("expr" | "tz")[] {
  const problems: ("expr" | "tz")[] = [];
  if (draft.expr.trim() !== "" && !isCronExpression(draft.expr)) problems.push("expr");
  if (!isKnownZone(draft.tz.trim())) problems.push("tz");
  return problems;
}

export function draftReady(draft: ScheduleDraft): boolean {
  return draft.name.trim() !== "" && draft.expr.trim() !== "" && draft.task.trim() !== "" && draftProblems(draft).length === 0;
}

/** The draft a schedule opens with; a zone it lacks is the computer's. */
export function draftOf(schedule: ScheduleRecord): ScheduleDraft {
  return { name: schedule.name, expr: ruleExpr(schedule.schedule), tz: schedule.tz || Intl.DateTimeFormat().resolvedOptions().timeZone, task: schedule.task };
}
