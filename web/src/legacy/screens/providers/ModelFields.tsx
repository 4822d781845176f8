// The default model picker with its notes and guide, and the effort select,
// shared by the add form and the preset form.

import { useId } from "react";
import { effortKey } from "../../model/providers/diagnostics";
import type { ProviderEntry } from "../../model/providers/providerRecords";
import type { WindowLocale } from "../../model/window/LegacyWindowModel";
import { ModelCombobox } from "./ModelCombobox";
import type { PageText } from "./texts";
import { describeModel, formatModel, modelGuide } from "./texts/modelGuides";

export interface ModelFieldsProps {
  readonly entry: ProviderEntry | undefined;
  readonly model: string;
  readonly effort: string;
  readonly options: readonly string[];
  readonly live: boolean;
  readonly verified: boolean;
  readonly effortLevels: readonly string[];
  readonly disabled: boolean;
  readonly t: PageText;
  readonly locale: WindowLocale;
  readonly onModel: (model: string) => void;
  readonly onEffort: (effort: string) => void;
}

export function ModelGuide({ plan, model, t, locale }: { plan: string; model: string; t: PageText; locale: WindowLocale }) {
  const guide = modelGuide(plan, model, locale);
  if (!guide) return null;
  return (
    <aside className="provider-guide" data-tone={guide.tone}>
      <p className="settings-eyebrow">{t("modelGuide")}</p>
      <strong>{guide.name}</strong>
      <p className="settings-description">
        {t("modelTechnicalId")}: {model.trim()}
      </p>
      <p>{guide.summary}</p>
      <ul>
        {guide.facts.map((fact) => (
          <li key={fact}>{fact}</li>
        ))}
      </ul>
    </aside>
  );
}

export function effortName(level: string, t: PageText): string {
  const key = effortKey(level);
  return key ? t(key) : level;
}

export function ModelFields(props: ModelFieldsProps) {
  const { entry, model, effort, options, t, locale } = props;
  const modelId = useId();
  const effortId = useId();
  const plan = entry?.id ?? "";
  const listed = options.includes(model.trim());
  return (
    <>
      <label htmlFor={modelId}>{t("defaultModel")}</label>
      <ModelCombobox
        id={modelId}
        value={model}
        options={options}
        disabled={props.disabled}
        labels={{ search: t("modelSearch"), custom: t("customModel"), customBadge: t("customModelBadge"), noMatches: t("noModelMatches"), current: t("active"), check: t("checkMark") }}
        formatOption={formatModel(plan, locale)}
        describeOption={describeModel(plan, locale)}
        onChange={props.onModel}
      />
      {options.length > 0 ? <p className="settings-description">{props.live ? t("liveModels") : t("knownModels")}</p> : null}
      {model.trim() && !listed ? <p className="settings-description" data-note="custom-model">{props.verified ? t("customModelVerified") : t("customModelNeedsTest")}</p> : null}
      <ModelGuide plan={plan} model={model} t={t} locale={locale} />
      {props.effortLevels.length > 0 ? (
        <>
          <label htmlFor={effortId}>{t("reasoningEffort")}</label>
          <select id={effortId} className="ui-select" value={effort} disabled={props.disabled} onChange={(event) => props.onEffort(event.target.value)}>
            <option value="">{t("effortAutomatic")}</option>
            {props.effortLevels.map((level) => (
              <option key={level} value={level}>
                {effortName(level, t)}
              </option>
            ))}
          </select>
          <p className="settings-description">{t("defaultEffortHint")}</p>
        </>
      ) : null}
    </>
  );
}

const PLAN_NOTES: Readonly<Record<string, readonly string[]>> = {
  "token-plan": ["tokenPlanAuth", "tokenPlanMedia"],
  "minimax-token-plan": ["miniMaxTokenPlanAuth"],
  "volcengine-agent-plan": ["volcengineAgentPlanAuth", "tokenPlanMedia"],
  "volcengine-coding-plan": ["volcengineCodingPlanAuth", "tokenPlanMedia"],
};

export function PlanNote({ provider, t }: { provider: string; t: PageText }) {
  const notes = PLAN_NOTES[provider] ?? [];
  return notes.length > 0 ? (
    <div className="provider-plan-note">
      {notes.map((key) => (
        <p key={key} className="settings-description">
          {t(key)}
        </p>
      ))}
    </div>
  ) : null;
}
