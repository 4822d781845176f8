// "App & updates": installed components, the engine mismatch notice, the
// coding worker preference, the command-line tool and the software update card.

import { useT } from "../../../i18n/TranslationContext";
import { compareEngineVersion, SHIPPED_ENGINE_VERSION } from "../../model/lifecycle/versions";
import type { LegacyConnection } from "../../model/window/connection";
import { CodingExecutorDisclosure } from "./CodingExecutorSettings";
import { CommandLineToolCard } from "./CommandLineToolCard";
import { useSettingsTexts } from "./settingsTexts";
import { SettingsBadge, SettingsCard, SettingsItem, SettingsNotice, SettingsPage, type SettingsTone } from "./SettingsLayout";

const VERSION_TONE: Record<string, SettingsTone> = { matching: "success", older: "warning", incompatible: "warning" };

function VersionCard({ connection }: { readonly connection: LegacyConnection }) {
  const { t } = useT();
  const texts = useSettingsTexts();
  const version = connection.engineInfo.version;
  const comparison = compareEngineVersion(version);
  const restartLabel = connection.restarting ? t("engineRestarting") : connection.engineTasksRunning ? t("engineRestartReviewTasks") : t("engineRestartNow");
  return (
    <SettingsCard title={t("versionTitle")} description={t("versionDescription")}>
      <SettingsItem title={t("desktopVersion")}>
        <SettingsBadge>{connection.desktopVersion ?? texts.pendingVersion}</SettingsBadge>
      </SettingsItem>
      <SettingsItem title={t("engineVersion")}>
        <SettingsBadge tone={VERSION_TONE[comparison] ?? "neutral"}>{version || texts.pendingVersion}</SettingsBadge>
      </SettingsItem>
      <SettingsItem title={t("activeModel")}>
        <SettingsBadge>{`${connection.engineInfo.provider}:${connection.engineInfo.model}`}</SettingsBadge>
      </SettingsItem>
      {comparison === "older" || comparison === "incompatible" ? (
        <SettingsNotice
          tone="warning"
          title={t("engineMismatchTitle")}
          body={`${t("engineMismatchHint")} ${SHIPPED_ENGINE_VERSION}`}
          actions={
            <button type="button" className="ui-button ui-button-primary" disabled={connection.restarting} onClick={connection.restartEngine}>
              {restartLabel}
            </button>
          }
        />
      ) : null}
      {comparison === "newer" ? <SettingsNotice title={t("engineNewerTitle")} body={`${t("engineNewerHint")} ${SHIPPED_ENGINE_VERSION}`} /> : null}
    </SettingsCard>
  );
}

function UpdateCard({ connection }: { readonly connection: LegacyConnection }) {
  const { t } = useT();
  const update = connection.update;
  const blocked = update.statusTone === "warning" || update.statusTone === "error";
  return (
    <SettingsCard
      title={t("updatesTitle")}
      description={t("updatesDescription")}
      aside={update.availableVersion ? <SettingsBadge tone="warning">{`${t("updateAvail")} · ${update.availableVersion}`}</SettingsBadge> : null}
    >
      <SettingsItem title={t("automaticCheck")} hint={t("automaticCheckHint")}>
        <button type="button" className="ui-button" disabled={update.downloading || update.downloaded} onClick={connection.downloadDesktopUpdate}>
          {update.downloading ? t("workingUpdate") : t("checkUpdate")}
        </button>
      </SettingsItem>
      {update.downloaded ? (
        <SettingsNotice
          tone={update.statusTone}
          title={blocked ? t("restartBlockedTitle") : t("updateReadyTitle")}
          body={update.statusText || t("restartToApply")}
          actions={
            <button type="button" className="ui-button ui-button-primary" disabled={update.downloading} onClick={connection.applyDownloadedUpdate}>
              {t("restartNow")}
            </button>
          }
        />
      ) : update.statusText ? (
        <SettingsNotice tone={update.statusTone} title={update.statusText} />
      ) : null}
    </SettingsCard>
  );
}

export function EngineSection({ connection, spaceId }: { readonly connection: LegacyConnection; readonly spaceId: string }) {
  const { t } = useT();
  return (
    <SettingsPage headingId="settings-engine-title" eyebrow={t("settingsSystem")} title={t("setServer")} description={t("engineDescription")}>
      <VersionCard connection={connection} />
      {/* A new Space or engine closes the disclosure and starts afresh. */}
      <CodingExecutorDisclosure key={`${spaceId}:${connection.engineInfo.pid}`} client={connection.client} cwd={connection.engineInfo.cwd} personal={spaceId === "personal"} />
      <CommandLineToolCard cli={connection.cli} />
      <UpdateCard connection={connection} />
    </SettingsPage>
  );
}
