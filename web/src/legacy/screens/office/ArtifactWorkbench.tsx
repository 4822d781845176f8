// A deliverable that is not an editable deck: its current version, integrity,
// version history, and a verified copy saved as a new file.

import { useT } from "../../../i18n/TranslationContext";
import { receiptInForce, reportInForce } from "../../model/office/exportDecision";
import { shortId, type ArtifactDetails, type ExportReceipt, type RevisionEntry, type ValidationReport } from "../../model/office/officeRecords";
import { formatSize, localTime, shortDigest } from "./artifactFacts";

export interface ArtifactWorkbenchProps {
  readonly details: ArtifactDetails;
  readonly revisions: readonly RevisionEntry[];
  readonly embedded: boolean;
  readonly verifying: boolean;
  readonly exporting: boolean;
  readonly validationReport: ValidationReport | null;
  readonly exportReceipt: ExportReceipt | null;
  readonly onVerify: () => void;
  readonly onExport: () => void;
  readonly onImportAnother: () => void;
}

const KIND_KEYS: Readonly<Record<string, string>> = { presentation: "artifactTypePresentation", spreadsheet: "artifactTypeSpreadsheet", document: "artifactTypeDocument" };

function Paper({ kind }: { kind: string }) {
  if (kind === "presentation") return <div className="artifact-paper artifact-paper-slide">TAVO / 01</div>;
  if (kind === "spreadsheet") return <div className="artifact-paper artifact-paper-sheet">=SUM(B2:B9) · SUMMARY</div>;
  return <div className="artifact-paper artifact-paper-page">TAVO DOCUMENT</div>;
}

export function ArtifactWorkbench(props: ArtifactWorkbenchProps) {
  const { details, revisions, verifying, exporting } = props;
  const { t } = useT();
  const report = reportInForce(props.validationReport, details);
  const verified = report?.status === "pass";
  const receipt = receiptInForce(props.exportReceipt, details);
  const extension = details.extension.replace(/^\./, "").toUpperCase();
  return (
    <section className="artifact-workbench" data-embedded={props.embedded}>
      <header className="artifact-head">
        <span>
          {t("artifactWorkbench")} · {t("artifactLocal")}
        </span>
        <h2>{details.title}</h2>
        <span>
          {t(KIND_KEYS[details.kind] ?? "artifactTypeDocument")} · {extension}
        </span>
        <button type="button" className="ui-button" onClick={props.onImportAnother}>
          {t("artifactImportAnother")}
        </button>
      </header>
      <div className="artifact-body">
        <div className="artifact-preview">
          <Paper kind={details.kind} />
          <p>{t("artifactPreviewPending")}</p>
          <p>
            <strong>{t("artifactSafeImport")}</strong> {t("artifactSafeImportHint")}
          </p>
        </div>
        <aside className="artifact-inspector">
          <h3>{t("artifactCurrentVersion")}</h3>
          <p>
            01 · {shortId(details.revisionId)} · {localTime(details.revisionCreatedAt)}
          </p>
          <dl>
            <dt>{t("artifactFileType")}</dt>
            <dd>{extension}</dd>
            <dt>{t("artifactSize")}</dt>
            <dd>{formatSize(details.byteSize)}</dd>
            <dt>{t("artifactIntegrity")}</dt>
            <dd title={details.sha256}>{shortDigest(details.sha256)}</dd>
            <dt>{t("artifactValidationReport")}</dt>
            <dd className="artifact-verified">{verified ? t("artifactVerified") : t("artifactUnverified")}</dd>
          </dl>
          <button type="button" className="ui-button" disabled={verifying || exporting} onClick={props.onVerify}>
            {verifying ? t("artifactVerifying") : t("artifactVerify")}
          </button>
          <button type="button" className="ui-button" disabled={verifying || exporting} onClick={props.onExport}>
            {exporting ? t("artifactExporting") : t("artifactExport")}
          </button>
          <p>{t("artifactNoOverwrite")}</p>
          {(report || receipt) && (
            <div className="artifact-proof">
              {report && (
                <p>
                  {shortId(report.reportId)} · {localTime(report.createdAt)}
                </p>
              )}
              {receipt && (
                <p className="artifact-receipt">
                  {t("artifactExported")} · {shortId(receipt.receiptId)} · {t("artifactRoundtrip")} · {receipt.format.toUpperCase()}
                </p>
              )}
            </div>
          )}
          <h3>{t("artifactHistory")}</h3>
          <ol className="artifact-history">
            {revisions.map((revision, index) => (
              <li key={revision.revisionId}>
                {String(revisions.length - index).padStart(2, "0")} · {shortId(revision.revisionId)} · {localTime(revision.createdAt)}
              </li>
            ))}
          </ol>
          <h3>{t("artifactNextStage")}</h3>
          <p>{t("artifactNextStageHint")}</p>
        </aside>
      </div>
    </section>
  );
}

export default ArtifactWorkbench;
