// The schedule editor's save button: check the fields, convert the picker,
// and make a repeating schedule take a second, deliberate click because it
// keeps running and may use model quota.

import type { ScheduleInput } from "../../../model/featureOperations";
import { scheduleFromPicker, type PickerValue } from "./scheduleTime";

export type { ScheduleInput };

export interface ScheduleDraft {
  readonly id: string;
  readonly name: string;
  readonly task: string;
  readonly picker: PickerValue;
  readonly agentId: string;
  readonly enabled: boolean;
  readonly creating: boolean;
}

export type SaveStep =
  | { readonly kind: "refused"; readonly notice: "ws.schedules.invalidFields" | "ws.schedules.invalidTime" }
  | { readonly kind: "confirmRepeat" }
  | { readonly kind: "save"; readonly input: ScheduleInput };

export function saveStep(draft: ScheduleDraft, repeatConfirmed: boolean, activeAgents: readonly string[], now: number = Date.now()): SaveStep {
  const name = draft.name.trim();
  const task = draft.task.trim();
  if (!name || !task || !activeAgents.includes(draft.agentId)) return { kind: "refused", notice: "ws.schedules.invalidFields" };
  const converted = scheduleFromPicker(draft.picker, now);
  if (!converted.ok) return { kind: "refused", notice: "ws.schedules.invalidTime" };
  if (draft.picker.mode !== "once" && !repeatConfirmed) return { kind: "confirmRepeat" };
  return {
    kind: "save",
    input: { id: draft.id, name, task, tz: draft.picker.tz.trim(), agentId: draft.agentId, enabled: draft.enabled, schedule: converted.schedule },
  };
}

export function saveLabel(draft: ScheduleDraft, repeatArmed: boolean): string {
  if (repeatArmed) return "ws.schedules.confirmRepeat";
  return draft.creating ? "ws.schedules.create" : "ws.schedules.save";
}
