// Files a ticket or a task for the selected organization.

import { useState, type FormEvent } from "react";
import type { WorkDraft } from "../../model/desk/DeskModel";
import { valueLabel, type GroupsCopy } from "./groupsCopy";

const PRIORITIES = ["urgent", "high", "normal", "low"] as const;
const SEVERITIES = ["critical", "major", "minor", "cosmetic"] as const;
const ERROR_UNITS = 240;

export interface WorkComposerProps {
  readonly copy: GroupsCopy;
  onCreate(input: WorkDraft): Promise<void>;
  onClose(): void;
}

export function WorkComposer({ copy, onCreate, onClose }: WorkComposerProps) {
  const [draft, setDraft] = useState<WorkDraft>({ kind: "feedback", title: "", body: "", risk: "low", priority: "normal", severity: "minor" });
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState("");
  const change = (patch: Partial<WorkDraft>) => setDraft((current) => ({ ...current, ...patch }));

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (saving || draft.title.trim() === "") return;
    setSaving(true);
    setError("");
    try {
      await onCreate(draft);
    } catch (failure) {
      setError((failure instanceof Error ? failure.message : String(failure)).slice(0, ERROR_UNITS));
      setSaving(false);
    }
  };

  return (
    <form className="groups-card groups-composer" onSubmit={(event) => void submit(event)}>
      <header>
        <b>NEW / ORGANIZATION</b>
        <h2>{copy.createWork}</h2>
        <button type="button" className="groups-close" aria-label={copy.backToBoard} onClick={onClose}>
          ×
        </button>
      </header>
      <div className="groups-kinds" role="group">
        {(["feedback", "dispatch"] as const).map((kind) => (
          <button key={kind} type="button" className="groups-chip" aria-pressed={draft.kind === kind} onClick={() => change({ kind })}>
            {kind === "feedback" ? copy.createFeedback : copy.createTask}
          </button>
        ))}
      </div>
      <label>
        {copy.createTitle}
        <input name="title" value={draft.title} maxLength={200} placeholder={copy.createTitlePlaceholder} onChange={(event) => change({ title: event.target.value })} />
      </label>
      <label>
        {copy.createBody}
        <textarea name="body" value={draft.body} maxLength={20_000} rows={5} placeholder={copy.createBodyPlaceholder} onChange={(event) => change({ body: event.target.value })} />
      </label>
      <div className="groups-row">
        <label>
          {copy.priority}
          <select name="priority" value={draft.priority} onChange={(event) => change({ priority: event.target.value })}>
            {PRIORITIES.map((value) => (
              <option key={value} value={value}>
                {valueLabel(copy, "priority", value)}
              </option>
            ))}
          </select>
        </label>
        <label>
          {copy.severity}
          <select name="severity" value={draft.severity} onChange={(event) => change({ severity: event.target.value })}>
            {SEVERITIES.map((value) => (
              <option key={value} value={value}>
                {valueLabel(copy, "severity", value)}
              </option>
            ))}
          </select>
        </label>
        <label>
          {copy.risk}
          <select name="risk" value={draft.risk} onChange={(event) => change({ risk: event.target.value === "high" ? "high" : "low" })}>
            <option value="low">{copy.riskLow}</option>
            <option value="high">{copy.riskHigh}</option>
          </select>
        </label>
      </div>
      {error ? <p className="groups-inline-error" role="alert">{error}</p> : null}
      <div className="groups-actions">
        <button type="button" className="ui-button" onClick={onClose}>
          {copy.backToBoard}
        </button>
        <button type="submit" className="ui-button ui-button-primary" disabled={saving || draft.title.trim() === ""}>
          {saving ? copy.saving : draft.kind === "feedback" ? copy.createFeedback : copy.createTask}
        </button>
      </div>
    </form>
  );
}
