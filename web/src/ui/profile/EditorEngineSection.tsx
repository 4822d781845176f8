// The profile editor's engine choice: which engine runs the agent's new
// tasks, saved on its own.

import { useState } from "react";
import { useT } from "../../i18n/TranslationContext";
import { ExpansionNotes } from "./ColleagueRuntimePicker";
import type { EditorAgent } from "./profileEditorRules";
import { runtimeChangeRequest, runtimeDisplayName, type EngineOption } from "./runtimes";

export interface EditorEngineSectionProps {
  readonly agent: EditorAgent;
  readonly options: readonly EngineOption[];
  readonly saving: boolean;
  readonly onSaveRuntime?: (runtimeId: string) => void;
}

export function EditorEngineSection({ agent, options, saving, onSaveRuntime }: EditorEngineSectionProps) {
  const { locale, t } = useT();
  const runtime = agent.runtime;
  const current = runtime?.runtimeId ?? "";
  // The caller keys this section by the agent, its engine and the runtime revision, so a change starts it afresh.
  const [choice, setChoice] = useState(current || "tavo");
  const allowed = onSaveRuntime !== undefined && agent.owner === "personal" && (agent.allowedActions?.includes("edit_profile") ?? false);
  const request = runtimeChangeRequest(agent, choice, options);
  return (
    <details className="profile-engine">
      <summary>
        {t("ws.rf.engine")} · {current ? (runtimeDisplayName(current, locale) ?? current) : t("ws.runtimePicker.noEngineInfo")}
      </summary>
      <p className="profile-note">{t("ws.runtimePicker.body")}</p>
      {!runtime || options.length === 0 ? (
        <p className="profile-note">{t("ws.runtimePicker.upgrade")}</p>
      ) : (
        <>
          <label className="profile-field">
            <span>{t("ws.rf.engine")}</span>
            <select name="runtime" value={choice} disabled={!allowed || saving} onChange={(event) => setChoice(event.target.value)}>
              {options.some((option) => option.id === choice) ? null : (
                <option value={choice} disabled>
                  {runtimeDisplayName(choice, locale) ?? choice}
                </option>
              )}
              {options.map((option) => (
                <option key={option.id} value={option.id} disabled={!option.available}>
                  {runtimeDisplayName(option.id, locale) ?? option.id}
                  {option.available ? "" : ` · ${t("ws.runtimePicker.unavailable")}`}
                </option>
              ))}
            </select>
          </label>
          <ExpansionNotes runtimeId={choice} />
          <button type="button" className="ui-button" disabled={!allowed || saving || request === null} onClick={() => onSaveRuntime?.(choice)}>
            {t(saving ? "ws.action.saving" : "ws.runtimePicker.saveChoice")}
          </button>
        </>
      )}
      {runtime?.available === false ? <p className="profile-note">{t("ws.runtimePicker.unavailableHint")}</p> : null}
    </details>
  );
}
