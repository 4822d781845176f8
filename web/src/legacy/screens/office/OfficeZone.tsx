// The office zone: the personal Space's deliverables beside the office home,
// or the open deliverable's workbench. Company Spaces see one line instead.

import { lazy } from "react";
import { useT } from "../../../i18n/TranslationContext";
import type { OfficeModel } from "../../model/office/OfficeModel";
import type { WindowLocale } from "../../model/window/LegacyWindowModel";
import { localTexts } from "../../model/window/localTexts";
import { AUTOMATION_HOST_TEXTS } from "../automations/automationTexts";
import { useDockModel } from "../dock/DockContext";
import { OfficeDock } from "./OfficeDock";
import { Loaded, OfficeWorkView } from "./OfficeWorkView";
import { useOfficeState } from "./useOfficeModel";
import "./office.css";

const OfficeHome = lazy(() => import("./OfficeHome"));

export interface OfficeZoneProps {
  readonly office: OfficeModel;
  readonly locale: WindowLocale;
  readonly personal: boolean;
}

const KIND_KEYS: Readonly<Record<string, string>> = { presentation: "artifactTypePresentation", spreadsheet: "artifactTypeSpreadsheet", document: "artifactTypeDocument" };

export function OfficeZoneSidebar({ office, locale, personal }: OfficeZoneProps) {
  const { t } = useT();
  const { artifacts, workStatus } = useOfficeState(office);
  if (!personal) return <p className="office-standin">{localTexts(AUTOMATION_HOST_TEXTS, locale).companySpace}</p>;
  const list = artifacts && artifacts !== "old-server" ? artifacts.artifacts : [];
  return (
    <div className="office-side">
      <button type="button" className="ui-button ui-button-primary office-import" disabled={workStatus !== ""} onClick={() => void office.importDeliverable()}>
        {workStatus === "import" ? t("artifactImporting") : t("importFile")}
      </button>
      <h2>
        {t("deliverables")} <span>{list.length}</span>
      </h2>
      {artifacts === "old-server" && <p>{t("artifactNeedsUpdate")}</p>}
      {artifacts !== "old-server" && list.length === 0 && <p>{artifacts === null ? t("loading") : t("noDeliverables")}</p>}
      {artifacts && artifacts !== "old-server" && artifacts.invalid > 0 && <p role="alert">{t("artifactNeedsRepair")}</p>}
      <ul className="office-list">
        {list.map((entry) => (
          <li key={entry.artifactId}>
            <button type="button" className="office-card" data-artifact-id={entry.artifactId} onClick={() => void office.openDeliverable(entry.artifactId)}>
              <strong>{entry.title}</strong>
              <span>
                {t(KIND_KEYS[entry.kind] ?? "artifactTypeDocument")} · {entry.extension.replace(/^\./, "").toUpperCase()}
              </span>
            </button>
          </li>
        ))}
      </ul>
    </div>
  );
}

export function OfficeZoneStage({ office, locale, personal }: OfficeZoneProps) {
  const dock = useDockModel();
  const snapshot = useOfficeState(office);
  const { work, workStatus } = snapshot;
  if (!personal) return <p className="office-standin">{localTexts(AUTOMATION_HOST_TEXTS, locale).companySpace}</p>;
  const home = (tabCount: number, dockVisible: boolean, onToggle: () => void) => (
    <Loaded>
      <OfficeHome
        importing={workStatus === "import"}
        creating={snapshot.creating}
        tabCount={tabCount}
        dockVisible={dockVisible}
        onImport={(kind) => void office.importDeliverable(kind)}
        onCreatePresentation={(template) => void office.createPresentation(template)}
        onToggleExtension={onToggle}
      />
    </Loaded>
  );
  if (dock) return <OfficeDock dock={dock} locale={locale} home={home} />;
  // Without a window dock the open object shows on the stage itself.
  if (!work) return home(0, false, () => undefined);
  return <OfficeWorkView office={office} work={work} workStatus={workStatus} locale={locale} embedded={false} onDirtyChange={(dirty) => office.setDirty(dirty)} />;
}
