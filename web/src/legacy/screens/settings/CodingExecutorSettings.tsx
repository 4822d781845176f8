// "Advanced · coding-worker compatibility": the personal Space's preferred
// coding worker. The card, and so its store, lives only while the disclosure
// is open: every opening reads afresh.

import { useEffect, useState } from "react";
import { useT } from "../../../i18n/TranslationContext";
import type { EngineClient } from "../../engine";
import { CODING_EXECUTORS, isCodingExecutor, type CodingExecutor } from "../../engine/operations/codingSettings";
import { CodingExecutorStore, type CodingMessage } from "../../model/settings/CodingExecutorStore";
import { useStore } from "../conversation/useStore";
import { SettingsBadge, SettingsCard, SettingsItem, SettingsLoading, SettingsNotice, type SettingsTone } from "./SettingsLayout";

const EXECUTOR_LABELS: Record<CodingExecutor, string> = {
  auto: "codingExecutorAuto",
  opencode: "codingExecutorOpenCode",
  pi: "codingExecutorPi",
  codex: "codingExecutorCodex",
  claude: "codingExecutorClaude",
};

const MESSAGES: Record<Exclude<CodingMessage, null>, readonly [SettingsTone, string]> = {
  saved: ["success", "codingExecutorSaved"],
  load_failed: ["error", "codingExecutorLoadFailed"],
  update_failed: ["error", "codingExecutorUpdateFailed"],
};

interface CodingExecutorProps {
  readonly client: EngineClient | null;
  readonly cwd: string;
  readonly personal: boolean;
}

function PersonalCoding({ client, cwd }: Omit<CodingExecutorProps, "personal">) {
  const { t } = useT();
  const [store] = useState(() => new CodingExecutorStore(client, cwd));
  const snapshot = useStore(store);
  useEffect(() => {
    store.activate();
    void store.load();
    return () => store.dispose();
  }, [store]);
  const { phase, settings, draft, message, needsReload } = snapshot;
  const locked = phase !== "ready" || !settings?.executorEditable || needsReload;
  const aside = settings ? <SettingsBadge tone={settings.experimental ? "warning" : "neutral"}>{t(EXECUTOR_LABELS[settings.effectiveExecutor])}</SettingsBadge> : null;
  return (
    <SettingsCard title={t("codingExecutorTitle")} description={t("codingExecutorDescription")} aside={aside}>
      {phase === "loading" ? <SettingsLoading text={t("loading")} /> : null}
      {phase === "unsupported" ? <SettingsNotice tone="warning" title={t("codingExecutorUnsupportedTitle")} body={t("codingExecutorUnsupportedHint")} /> : null}
      {phase !== "loading" && phase !== "unsupported" ? (
        <>
          {settings ? (
            <SettingsItem title={t("codingExecutorPreference")} hint={t("codingExecutorPreferenceHint")} controlId="coding-executor-preference">
              <select
                id="coding-executor-preference"
                className="settings-select"
                value={draft}
                disabled={locked}
                onChange={(event) => isCodingExecutor(event.target.value) && store.select(event.target.value)}
              >
                {CODING_EXECUTORS.map((executor) => (
                  <option key={executor} value={executor}>
                    {t(EXECUTOR_LABELS[executor])}
                  </option>
                ))}
              </select>
            </SettingsItem>
          ) : null}
          {settings && !settings.executorEditable ? <SettingsNotice title={t("codingExecutorManagedTitle")} body={t("codingExecutorManagedHint")} /> : null}
          {settings && draft === "pi" ? <SettingsNotice title={t("codingExecutorPiTitle")} body={t("codingExecutorPiHint")} /> : null}
          {message ? <SettingsNotice tone={MESSAGES[message][0]} title={t(MESSAGES[message][1])} /> : null}
          <div className="settings-actions">
            {settings ? (
              <button type="button" className="ui-button ui-button-primary" disabled={locked || draft === settings.executor} onClick={() => void store.save()}>
                {t(phase === "saving" ? "codingExecutorSaving" : "codingExecutorSave")}
              </button>
            ) : null}
            <button type="button" className="ui-button" disabled={phase === "saving"} onClick={() => void store.load()}>
              {t("codingExecutorReload")}
            </button>
          </div>
          <SettingsNotice title={t("codingExecutorAccountsTitle")} body={t("codingExecutorAccountsHint")} />
        </>
      ) : null}
    </SettingsCard>
  );
}

function CodingExecutorSettings({ client, cwd, personal }: CodingExecutorProps) {
  const { t } = useT();
  if (personal) return <PersonalCoding client={client} cwd={cwd} />;
  return (
    <SettingsCard title={t("codingExecutorTitle")} description={t("codingExecutorDescription")}>
      <SettingsNotice title={t("codingExecutorPersonalTitle")} body={t("codingExecutorPersonalHint")} />
    </SettingsCard>
  );
}

export function CodingExecutorDisclosure(props: CodingExecutorProps) {
  const { t } = useT();
  const [open, setOpen] = useState(false);
  return (
    <details className="settings-disclosure" open={open} onToggle={(event) => setOpen(event.currentTarget.open)}>
      <summary>
        <strong>{t("codingExecutorAdvancedTitle")}</strong>
        <span className="settings-description">{t("codingExecutorAdvancedHint")}</span>
      </summary>
      {open ? <CodingExecutorSettings {...props} /> : null}
    </details>
  );
}
