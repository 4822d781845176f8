// The schedule editor: name, assignee (when creating), the picker and the
// task. A repeating schedule needs a second click; any edit asks again.

import { useState } from "react";
import { ModalDialog } from "../../../../ui/dialog/ModalDialog";
import { saveLabel, saveStep, type ScheduleDraft, type ScheduleInput } from "./scheduleEditor";
import { ScheduleTimePicker } from "./ScheduleTimePicker";
import { useT } from "../../../../i18n/TranslationContext";

export interface ScheduleEditorDialogProps {
  readonly initial: ScheduleDraft;
  readonly assignees: readonly { readonly agentId: string; readonly name: string }[];
  readonly busy: boolean;
  readonly notice: string | null;
  readonly onSave: (input: ScheduleInput) => Promise<void>;
  readonly onClose: () => void;
}

export function ScheduleEditorDialog({ initial, assignees, busy, notice, onSave, onClose }: ScheduleEditorDialogProps) {
  const { t } = useT();
  const [draft, setDraft] = useState(initial);
  const [repeatArmed, setRepeatArmed] = useState(false);
  const [problem, setProblem] = useState<string | null>(null);
  const edit = (change: Partial<ScheduleDraft>) => {
    setDraft((current) => ({ ...current, ...change }));
    setRepeatArmed(false);
    setProblem(null);
  };
  const save = () => {
    const step = saveStep(
      draft,
      repeatArmed,
      assignees.map((entry) => entry.agentId),
    );
    if (step.kind === "refused") setProblem(step.notice);
    else if (step.kind === "confirmRepeat") setRepeatArmed(true);
    else void onSave(step.input);
  };
  const shown = problem ?? notice;
  return (
    <ModalDialog title={t(draft.creating ? "ws.schedules.add" : "ws.schedules.edit")} onClose={onClose} closable={!busy} className="schedule-editor">
      <div className="settings-form">
        <label>
          {t("ws.schedules.name")}
          <input type="text" value={draft.name} maxLength={200} onChange={(event) => edit({ name: event.target.value })} />
        </label>
        {draft.creating && (
          <label>
            {t("ws.schedules.assignee")}
            <select value={draft.agentId} onChange={(event) => edit({ agentId: event.target.value })}>
              {assignees.map((entry) => (
                <option key={entry.agentId} value={entry.agentId}>
                  {entry.name}
                </option>
              ))}
            </select>
          </label>
        )}
        <ScheduleTimePicker value={draft.picker} onChange={(picker) => edit({ picker })} />
        <label>
          {t("ws.schedules.task")}
          <textarea rows={4} value={draft.task} maxLength={4000} onChange={(event) => edit({ task: event.target.value })} />
        </label>
      </div>
      {repeatArmed && (
        <p className="settings-alert" role="alert">
          {t("ws.schedules.repeatConfirm")}
        </p>
      )}
      {shown && (
        <p className="settings-alert" role="alert">
          {t(shown)}
        </p>
      )}
      <div className="dialog-actions">
        <button type="button" className="ui-button" disabled={busy} onClick={onClose}>
          {t("ws.cancel")}
        </button>
        <button type="button" className="ui-button ui-button-primary" disabled={busy || draft.picker.mode === "unsupported"} onClick={save}>
          {t(saveLabel(draft, repeatArmed))}
        </button>
      </div>
    </ModalDialog>
  );
}
