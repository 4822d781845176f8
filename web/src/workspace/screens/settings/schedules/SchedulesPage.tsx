// The workspace's schedules: their last and next runs, and creating,
// editing and deleting the ones made in chat or in settings.

import { useEffect, useState } from "react";
import { agentDisplayName } from "../../shared/labels";
import { FeatureDialog } from "../features/FeatureDialog";
import { ruleDisplay, ruleExpr, type ScheduleRecord } from "../../../core/featureList";
import { WorkspaceFeaturesPanel, type FeaturesPageProps } from "../features/WorkspaceFeaturesPanel";
import { useFeatures } from "../features/useFeatures";
import type { ScheduleDraft, ScheduleInput } from "./scheduleEditor";
import { ScheduleEditorDialog } from "./ScheduleEditorDialog";
import { defaultPicker, localTimeIn, pickerFromSchedule, systemZone } from "./scheduleTime";
import { useT } from "../../../../i18n/TranslationContext";

const RUN_STATES: Readonly<Record<string, string>> = {
  running: "ws.tasks.status.running",
  completed: "ws.tasks.status.completed",
  blocked: "ws.tasks.status.blocked",
  interrupted: "ws.schedules.interrupted",
  failed: "ws.schedules.failed",
  cancelled: "ws.schedules.cancelled",
  skipped: "ws.schedules.skipped",
  accepted: "ws.schedules.accepted",
};

const SOURCES: Readonly<Record<string, string>> = { chat: "ws.schedules.chatSource", workspace: "ws.schedules.manualSource" };

function localMoment(value: string | number | null | undefined): string {
  if (value === null || value === undefined || value === "") return "—";
  const instant = typeof value === "number" ? value : Date.parse(value);
  if (!Number.isFinite(instant)) return "—";
  const local = localTimeIn(instant, systemZone());
  return `${local.date} ${local.time}`;
}

const expression = (entry: ScheduleRecord) => ruleExpr(entry.schedule) || ruleDisplay(entry.schedule);

export function SchedulesPage(props: FeaturesPageProps) {
  const { t } = useT();
  const { model, view, onDirty } = props;
  const workspace = view.workspace!;
  const features = useFeatures(model, workspace.workspaceId, workspace.resourceGeneration);
  const [editing, setEditing] = useState<ScheduleDraft | null>(null);
  const [deleting, setDeleting] = useState<ScheduleRecord | null>(null);
  const active = workspace.agents.filter((agent) => agent.kind === "colleague" && agent.state === "active");
  const assignees = active.map((agent) => ({ agentId: agent.agentId, name: agentDisplayName(agent) }));

  useEffect(() => onDirty(editing !== null || deleting !== null), [editing, deleting, onDirty]);

  const create = () => {
    const selected = active.find((agent) => agent.agentId === workspace.selectedAgentId) ?? active[0];
    features.setNotice(null);
    setEditing({ id: crypto.randomUUID(), name: "", task: "", picker: defaultPicker(), agentId: selected?.agentId ?? "", enabled: true, creating: true });
  };
  const edit = (entry: ScheduleRecord) => {
    features.setNotice(null);
    const picker = pickerFromSchedule(entry.schedule, entry.tz);
    setEditing({ id: entry.id, name: entry.name, task: entry.task, picker, agentId: entry.agentId, enabled: entry.enabled, creating: false });
  };
  const save = async (input: ScheduleInput) => {
    if (await features.write((revision) => model.saveSchedule(input, revision), "ws.features.saveUnknown")) setEditing(null);
  };
  const remove = async (entry: ScheduleRecord) => {
    if (await features.write((revision) => model.deleteSchedule(entry.id, revision), "ws.features.saveUnknown")) setDeleting(null);
  };

  const stateText = (state: string) => {
    const key = RUN_STATES[state];
    return key ? t(key) : state;
  };
  const record = features.record;
  return (
    <WorkspaceFeaturesPanel kind="schedules" features={features} workspaceName={props.workspaceName}>
      <p className="settings-note">{t("ws.schedules.legacyNote")}</p>
      <p className="settings-note">{t("ws.schedules.colleagueNote")}</p>
      <div className="settings-actions">
        <button type="button" className="ui-button ui-button-primary" disabled={active.length === 0 || features.busy} onClick={create}>
          {t("ws.schedules.add")}
        </button>
      </div>
      {record && record.schedules.length === 0 && <p className="settings-status">{t("ws.schedules.empty")}</p>}
      <ul className="settings-list">
        {record?.schedules.map((entry) => {
          const run = record.runs[entry.id] ?? {};
          const last = run.lastRun;
          const editable = entry.agentId !== "" && entry.task !== "" && (entry.source === "chat" || entry.source === "workspace");
          return (
            <li key={entry.id} className="settings-item schedule-item">
              <div className="settings-item-head">
                <strong>{entry.name}</strong>
                <span className="settings-pill">{t(entry.enabled ? "ws.schedules.enabled" : "ws.schedules.off")}</span>
              </div>
              <p>
                <code className="settings-mono">{expression(entry)}</code> · {t(SOURCES[entry.source] ?? "ws.schedules.legacySource")}
              </p>
              {entry.anchor && (
                <p className="settings-note">
                  {t("ws.schedules.anchor", { conversation: entry.anchor.conversationId, message: entry.anchor.messageId.slice(0, 8) })}
                </p>
              )}
              <p className="settings-note">
                {run.awaitingHandoff
                  ? t("ws.schedules.handoff")
                  : last
                    ? t("ws.schedules.last", { state: stateText(last.state), reason: last.reason ? ` · ${last.reason}` : "" })
                    : t("ws.schedules.never")}
                {" · "}
                {t("ws.schedules.next", { time: localMoment(run.nextRunAt) })}
              </p>
              {last && (
                <details>
                  <summary>{t("ws.schedules.history")}</summary>
                  <p className="settings-note">
                    {localMoment(last.occurredAt)} · {stateText(last.state)}
                  </p>
                </details>
              )}
              {editable && (
                <div className="settings-actions">
                  <button type="button" className="ui-button" disabled={features.busy} onClick={() => edit(entry)}>
                    {t("ws.schedules.edit")}
                  </button>
                  <button
                    type="button"
                    className="ui-button"
                    disabled={features.busy}
                    onClick={() => {
                      features.setNotice(null);
                      setDeleting(entry);
                    }}
                  >
                    {t("ws.schedules.delete")}
                  </button>
                </div>
              )}
            </li>
          );
        })}
      </ul>
      {editing && (
        <ScheduleEditorDialog
          initial={editing}
          assignees={assignees}
          busy={features.busy}
          notice={features.notice}
          onSave={save}
          onClose={() => setEditing(null)}
        />
      )}
      {deleting && (
        <FeatureDialog
          title={t("ws.schedules.delete")}
          actionLabel={t("ws.schedules.delete")}
          features={features}
          onAction={() => void remove(deleting)}
          onClose={() => setDeleting(null)}
        >
          <p>{t("ws.schedules.deleteConfirm", { name: deleting.name, workspace: props.workspaceName })}</p>
        </FeatureDialog>
      )}
    </WorkspaceFeaturesPanel>
  );
}
