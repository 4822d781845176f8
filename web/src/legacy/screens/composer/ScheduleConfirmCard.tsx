// The card a schedule phrase sent to a colleague turns into: the parsed
// draft to correct, then "Create schedule" or "Cancel".

import { useRef } from "react";
import type { ScheduleDrafts } from "../../model/composer/scheduleDrafts";
import type { Locale } from "../../model/composer/runtimeTexts";
import { scheduleText } from "../../model/composer/scheduleTexts";
import { useStore } from "../conversation/useStore";
import { ScheduleFields } from "./ScheduleFields";
import "./composer.css";

export interface ScheduleConfirmCardProps {
  readonly drafts: ScheduleDrafts;
  readonly sessionId: string;
  readonly locale: Locale;
  readonly colleagueName: string;
  // The instruction goes back into the composer.
  readonly onCancelled: (task: string) => void;
}

export function ScheduleConfirmCard({ drafts, sessionId, locale, colleagueName, onCancelled }: ScheduleConfirmCardProps) {
  const state = useStore(drafts);
  const first = useRef<HTMLInputElement>(null);
  const text = (key: Parameters<typeof scheduleText>[1], values?: Record<string, string>) => scheduleText(locale, key, values);
  if (state.result?.sessionId === sessionId && !state.pending) {
    return (
      <p className="schedule-created" role="status">
        {text("created", { name: state.result.name })}
      </p>
    );
  }
  const pending = state.pending?.sessionId === sessionId ? state.pending : null;
  if (!pending) return null;
  const { draft } = pending;
  const ready = draft.name.trim() !== "" && draft.schedule.trim() !== "" && draft.task.trim() !== "";
  return (
    <section className="schedule-card" aria-label={text("cardTitle")} aria-busy={state.busy}>
      <header>
        <span aria-hidden="true">◷</span> <strong>{text("cardTitle")}</strong>
        <small>
          {text("owner")} · {colleagueName}
        </small>
      </header>
      <ScheduleFields ref={first} locale={locale} value={draft} disabled={state.busy} onChange={(next) => drafts.edit(next)} />
      {state.error ? (
        <p className="colleague-schedules-error" role="alert">
          {state.error}
        </p>
      ) : null}
      <div className="colleague-job-actions">
        <button type="button" className="ui-button primary" disabled={state.busy || !ready} onClick={() => void drafts.confirm()}>
          {text(state.busy ? "creating" : "create")}
        </button>
        <button type="button" className="ui-button" disabled={state.busy} onClick={() => first.current?.focus()}>
          {text("edit")}
        </button>
        <button type="button" className="ui-button" disabled={state.busy} onClick={() => onCancelled(drafts.cancel())}>
          {text("cancel")}
        </button>
      </div>
    </section>
  );
}
