// The engine select of a colleague with its apply button: unavailable engines
// are shown with their reason and cannot be chosen.

import { useEffect, useState } from "react";
import type { Translate } from "../../i18n/translator";
import { inheritedExtensionsText, isExpansionRuntime, runtimeDisplayName, type EngineOption } from "./runtimes";
import "../controls/controls.css";
import "./profile.css";
import { useT } from "../../i18n/TranslationContext";

export interface PickerAgent {
  readonly runtime?: { readonly id: string; readonly label?: string } | null;
  readonly configRevision?: string | number;
  readonly agentEpoch?: number;
  readonly agentId?: string;
}

export interface ColleagueRuntimePickerProps {
  readonly agent: PickerAgent;
  readonly options: readonly EngineOption[];
  readonly saving: boolean;
  readonly onApply: (runtimeId: string) => void;
}

const REASON_KEYS: Readonly<Record<string, string>> = {
  detection_pending: "ws.runtimes.checking",
  detection_failed: "ws.runtimes.detectFailed",
  not_installed: "ws.runtimePicker.notInstalled",
  not_registered: "ws.runtimePicker.enableFirst",
};

export function optionLabel(option: EngineOption, locale: string, t: Translate): string {
  const name = runtimeDisplayName(option.id, locale) ?? option.id;
  if (option.available) return name;
  const key = (option.reason && Object.hasOwn(REASON_KEYS, option.reason) ? REASON_KEYS[option.reason] : undefined) ?? "ws.runtimePicker.unavailable";
  return `${name} · ${t(key)}`;
}

export function ExpansionNotes({ runtimeId }: { runtimeId: string }) {
  const { locale, t } = useT();
  if (!isExpansionRuntime(runtimeId)) return null;
  return (
    <div className="profile-notes">
      <p role="status">{inheritedExtensionsText(runtimeId, locale)}</p>
      <p className="profile-note">{t("ws.runtimeExpansion.unverified")}</p>
    </div>
  );
}

export function ColleagueRuntimePicker({ agent, options, saving, onApply }: ColleagueRuntimePickerProps) {
  const { locale, t } = useT();
  const current = agent.runtime?.id ?? "";
  const [choice, setChoice] = useState(current);
  useEffect(() => setChoice(current), [agent.agentId, current, agent.configRevision]);
  const known = options.some((option) => option.id === current);
  const chosen = options.find((option) => option.id === choice);
  const canApply = !saving && agent.configRevision !== undefined && agent.agentEpoch !== undefined && Boolean(chosen?.available) && choice !== current;
  return (
    <div className="runtime-picker">
      <label className="profile-field">
        <span>{t("ws.rf.engine")}</span>
        <select value={choice} disabled={saving} onChange={(event) => setChoice(event.target.value)}>
          {!known && current !== "" && (
            <option value={current} disabled>
              {agent.runtime?.label || runtimeDisplayName(current, locale) || current}
            </option>
          )}
          {options.map((option) => (
            <option key={option.id} value={option.id} disabled={!option.available}>
              {optionLabel(option, locale, t)}
            </option>
          ))}
        </select>
      </label>
      <ExpansionNotes runtimeId={choice} />
      <button type="button" className="ui-button ui-button-primary" disabled={!canApply} onClick={() => onApply(choice)}>
        {t("ws.runtimePicker.inUse")}
      </button>
    </div>
  );
}
