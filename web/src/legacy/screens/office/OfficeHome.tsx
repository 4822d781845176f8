// The office's front page: four ways to start a presentation with Tavo and
// three kinds of file to import.

import { useT } from "../../../i18n/TranslationContext";
import type { PresentationTemplate } from "../../model/office/OfficeModel";
import type { ArtifactKind } from "../../model/office/officeRecords";

export interface OfficeHomeProps {
  readonly importing: boolean;
  readonly creating: boolean;
  readonly tabCount: number;
  readonly dockVisible: boolean;
  readonly onImport: (kind?: ArtifactKind) => void;
  readonly onCreatePresentation: (template?: PresentationTemplate) => void;
  readonly onToggleExtension: () => void;
}

const TEMPLATES: ReadonlyArray<[PresentationTemplate, string]> = [
  ["pitch", "Pitch"],
  ["report", "Report"],
  ["technical", "Technical"],
  ["visual", "Visual"],
];
const KINDS: ReadonlyArray<[ArtifactKind, string, string]> = [
  ["presentation", "artifactTypePresentation", "Presentation"],
  ["spreadsheet", "artifactTypeSpreadsheet", "Spreadsheet"],
  ["document", "artifactTypeDocument", "Document"],
];
const number = (index: number) => String(index + 1).padStart(2, "0");

export function OfficeHome({ importing, creating, tabCount, dockVisible, onImport, onCreatePresentation, onToggleExtension }: OfficeHomeProps) {
  const { t } = useT();
  const busy = importing || creating;
  return (
    <section className="office-home">
      <header>
        <p className="office-eyebrow">{t("officeEyebrow")}</p>
        <h1>{t("officeTitle")}</h1>
        <p>{t("officeDescription")}</p>
        <div className="office-actions">
          <button type="button" className="ui-button" disabled={tabCount === 0} title={t(dockVisible ? "extensionHide" : "extensionShow")} onClick={onToggleExtension}>
            {t("extensionScreen")} {tabCount}
          </button>
          <button type="button" className="ui-button ui-button-primary office-import" disabled={busy} onClick={() => onImport()}>
            {importing ? t("artifactImporting") : t("importFile")}
          </button>
          <button type="button" className="ui-button office-create" disabled={busy} onClick={() => onCreatePresentation()}>
            {creating ? t("presentationCreating") : t("presentationNew")}
          </button>
        </div>
        <p className="office-tags">
          {t("officeIncluded")} · {t("officeLocalFirst")}
        </p>
      </header>
      <h2>{t("presentationTemplatesTitle")}</h2>
      <p>{t("presentationTemplatesHint")}</p>
      <ol className="office-templates">
        {TEMPLATES.map(([template, name], index) => (
          <li key={template}>
            <button type="button" data-template={template} disabled={busy} onClick={() => onCreatePresentation(template)}>
              <span>{number(index)}</span>
              <strong>{t(`presentationTemplate${name}`)}</strong>
              <small>{t(`presentationTemplate${name}Hint`)}</small>
            </button>
          </li>
        ))}
      </ol>
      <ol className="office-kinds">
        {KINDS.map(([kind, key, name], index) => (
          <li key={kind}>
            <button type="button" data-kind={kind} disabled={busy} title={t("officeImportType")} onClick={() => onImport(kind)}>
              <span>{number(index)}</span>
              <strong>{t(key)}</strong>
              <small>{t(`office${name}Formats`)}</small>
              <small>{t(`office${name}Hint`)}</small>
            </button>
          </li>
        ))}
      </ol>
      <aside className="office-safety">
        <strong>{t("officeSafetyTitle")}</strong>
        <p>{t("officeSafetyHint")}</p>
      </aside>
    </section>
  );
}

export default OfficeHome;
