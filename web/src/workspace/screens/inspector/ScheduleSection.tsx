// A colleague's own schedules: enable, pause or resume, edit and delete, one
// action at a time, each written against the feature list it was read from.

import { useCallback, useEffect, useRef, useState, useSyncExternalStore } from "react";
import { ToggleSwitch } from "../../../ui/controls/ToggleSwitch";
import type { WorkspaceModel } from "../../model/WorkspaceModel";
import { noticeText } from "../../../ui/notice/noticeText";
import { ruleDisplay, ruleExpr, type FeatureList, type ScheduleRecord } from "../../core/featureList";
import { scheduleCardsOf } from "../composer/scheduleCards";
import { draftOf, draftProblems, draftReady, scheduleInput, SCHEDULE_NAME_LIMIT, type ScheduleDraft } from "./scheduleDraft";
import { useT } from "../../../i18n/TranslationContext";

export interface ScheduleSectionProps {
  readonly model: WorkspaceModel;
  readonly agentId: string;
  readonly name: string;
  readonly scope: string;
}

const CONTEXT_CHANGED = "Colleague schedule context changed";

function localTime(iso: string | undefined, locale: string): string {
  const time = iso ? Date.parse(iso) : Number.NaN;
  return Number.isFinite(time) ? new Intl.DateTimeFormat(locale, { dateStyle: "medium", timeStyle: "short" }).format(time) : "—";
}

export function ScheduleSection({ model, agentId, name, scope }: ScheduleSectionProps) {
  const { t, phrase, locale } = useT();
  const supported = model.supportsColleagueSchedules();
  // The screen's one feature list, shared with the composer's schedule card,
  // so a schedule created there shows here at once.
  const cards = scheduleCardsOf(model);
  const shared = useSyncExternalStore(cards.subscribe, cards.getSnapshot).features;
  const list = shared && shared.scope === scope ? shared : null;
  const setList = useCallback((answer: FeatureList) => cards.adopt(answer, scope), [cards, scope]);
  const [error, setError] = useState("");
  const [busy, setBusy] = useState(false);
  const [editing, setEditing] = useState<{ schedule: ScheduleRecord; draft: ScheduleDraft } | null>(null);
  const scopeRef = useRef(scope);
  scopeRef.current = scope;

  const load = useCallback(async () => {
    const started = scopeRef.current;
    try {
      const answer = await model.listFeatures();
      if (scopeRef.current !== started) return;
      if (!answer) throw new Error(t("ws.tasks.unavailable"));
      cards.adopt(answer, started);
      setError("");
    } catch (failure) {
      if (scopeRef.current === started) setError(noticeText(failure instanceof Error ? failure.message : String(failure), t, locale));
    }
  }, [model, cards, t, locale]);

  useEffect(() => {
    setEditing(null);
    if (supported) void load();
  }, [supported, load, scope]);

  // Every write first checks that the list, the view and the owner still fit.
  const write = async (schedule: ScheduleRecord, change: (expectedRevision: number) => Promise<FeatureList | null>, reread = false) => {
    if (busy) return;
    const view = model.getSnapshot();
    const owner = view.workspace?.agents.find((agent) => agent.agentId === agentId);
    setBusy(true);
    try {
      if (!list || !view.workspace || view.agentId !== agentId || owner?.kind !== "colleague" || schedule.agentId !== agentId) throw new Error(CONTEXT_CHANGED);
      const answer = await change(list.revision);
      if (answer) setList(answer);
      if (reread || !answer) await load();
      setError("");
      setEditing(null);
    } catch (failure) {
      setError(noticeText(failure instanceof Error ? failure.message : String(failure), t, locale));
      void load();
    } finally {
      setBusy(false);
    }
  };

  const toggle = (schedule: ScheduleRecord) =>
    write(schedule, (revision) => model.switchFeature({ kind: "schedule", id: schedule.id, enabled: !schedule.enabled }, revision), true);
  const remove = (schedule: ScheduleRecord) => {
    if (!window.confirm(t("ws.colleague.manage.deleteConfirm", { name: schedule.name }))) return;
    void write(schedule, (revision) => model.deleteSchedule(schedule.id, revision));
  };
  const save = () => {
    if (!editing || !draftReady(editing.draft)) return;
    const input = scheduleInput(editing.schedule, editing.draft, agentId);
    void write(editing.schedule, (revision) => model.saveSchedule(input, revision));
  };

  const own = list?.schedules.filter((schedule) => schedule.agentId === agentId) ?? [];
  let body: React.ReactNode;
  if (!supported) body = <p className="inspector-note">{t("ws.colleague.manage.schedulesUpgrade")}</p>;
  else if (!list && !error) body = <p className="inspector-note">{t("ws.colleague.manage.schedulesLoading")}</p>;
  else if (list && own.length === 0) body = <p className="inspector-note">{t("ws.colleague.manage.schedulesEmpty", { name })}</p>;
  else {
    body = (
      <ul className="inspector-schedules">
        {own.map((schedule) => (
          <li key={schedule.id} className="inspector-schedule">
            <div className="inspector-schedule-head">
              <ToggleSwitch label={t("ws.colleague.manage.enableAria", { name: schedule.name })} checked={schedule.enabled} disabled={busy} onCheckedChange={() => void toggle(schedule)} />
              <strong>{schedule.name}</strong>
            </div>
            <p className="inspector-note">
              {ruleExpr(schedule.schedule) || ruleDisplay(schedule.schedule) || "—"}
              {schedule.tz ? ` · ${schedule.tz}` : ""}
            </p>
            <p className="inspector-note">
              {t("ws.colleague.manage.next")} · {localTime(list?.nextRuns.get(schedule.id), locale)}
            </p>
            {editing?.schedule.id === schedule.id ? (
              <ScheduleEditor
                draft={editing.draft}
                busy={busy}
                onChange={(draft) => setEditing({ schedule, draft })}
                onSave={save}
                onCancel={() => setEditing(null)}
              />
            ) : (
              <div className="inspector-actions">
                <button
                  type="button"
                  className="ui-button"
                  disabled={busy}
                  onClick={() => setEditing({ schedule, draft: draftOf(schedule) })}
                >
                  {t("ws.colleague.manage.edit")}
                </button>
                <button type="button" className="ui-button" disabled={busy} onClick={() => void toggle(schedule)}>
                  {t(schedule.enabled ? "ws.colleague.manage.pause" : "ws.colleague.manage.resume")}
                </button>
                <button type="button" className="ui-button" disabled={busy} onClick={() => remove(schedule)}>
                  {t("ws.action.delete")}
                </button>
              </div>
            )}
          </li>
        ))}
      </ul>
    );
  }

  return (
    <details className="inspector-section" open>
      <summary>
        {phrase("schedules")} · {own.length}
      </summary>
      {body}
      <p className="inspector-note">{t("ws.colleague.manage.footer")}</p>
      {error && (
        <p className="inspector-error" role="alert">
          {error}{" "}
          <button type="button" className="ui-button" onClick={() => void load()}>
            {t("ws.action.retry")}
          </button>
        </p>
      )}
    </details>
  );
}

const PROBLEM_TEXT = { expr: "ws.colleague.manage.cronInvalid", tz: "ws.colleague.manage.tzInvalid" } as const;

function ScheduleEditor({ draft, busy, onChange, onSave, onCancel }: { draft: ScheduleDraft; busy: boolean; onChange: (draft: ScheduleDraft) => void; onSave: () => void; onCancel: () => void }) {
  const { t } = useT();
  const problems = draftProblems(draft);
  const field = (key: keyof ScheduleDraft, label: string, extra: { maxLength?: number; spellCheck?: boolean } = {}) => {
    const problem = key === "expr" || key === "tz" ? problems.includes(key) : false;
    return (
      <>
        <label className="inspector-field">
          <span>{label}</span>
          <input value={draft[key]} disabled={busy} aria-invalid={problem || undefined} {...extra} onChange={(event) => onChange({ ...draft, [key]: event.target.value })} />
        </label>
        {problem && (
          <p className="inspector-field-problem" role="alert">
            {t(PROBLEM_TEXT[key as "expr" | "tz"])}
          </p>
        )}
      </>
    );
  };
  return (
    <div className="inspector-editor">
      {field("name", t("ws.colleague.manage.name"), { maxLength: SCHEDULE_NAME_LIMIT })}
      {field("expr", t("ws.colleague.manage.cron"), { spellCheck: false })}
      {field("tz", t("ws.colleague.manage.tz"), { spellCheck: false })}
      <label className="inspector-field">
        <span>{t("ws.colleague.manage.instruction")}</span>
        <textarea rows={3} value={draft.task} disabled={busy} onChange={(event) => onChange({ ...draft, task: event.target.value })} />
      </label>
      <div className="inspector-actions">
        <button type="button" className="ui-button ui-button-primary" disabled={busy || !draftReady(draft)} onClick={onSave}>
          {t("ws.action.save")}
        </button>
        <button type="button" className="ui-button" disabled={busy} onClick={onCancel}>
          {t("ws.cancel")}
        </button>
      </div>
    </div>
  );
}
