// Every measured stage of one attempt, with a copy of the diagnostics and an
// export to a local feedback file.

import { useEffect, useRef, useState } from "react";
import type { DiagnosticFile } from "../../model/runs/diagnosticFile";
import { timingForReport, type MessageTiming } from "../../model/runs/messageTiming";
import { pairStages } from "../../model/runs/pairedStages";
import { diagnosticText } from "../../model/runs/runBreakdown";
import type { StageReport } from "../../model/runs/stageReport";
import { writeClipboard } from "./clipboard";
import { firstOutputOffset, firstTokenOffset, outcomeName, reportIdentity, stageForm, stageName, stageValue } from "./stageText";
import { useT } from "../../../i18n/TranslationContext";

export interface StageDetailsProps {
  readonly report: StageReport;
  readonly timings: readonly MessageTiming[];
  readonly alwaysShow: boolean;
  // Raised each time the user asks for this attempt's full diagnostics.
  readonly expandRequests: number;
  readonly disabled: boolean;
  readonly onExport?: (report: StageReport) => Promise<DiagnosticFile>;
}

type ExportState = { readonly identity: string } & (
  | { readonly kind: "running" }
  | { readonly kind: "failed" }
  | { readonly kind: "saved"; readonly file: DiagnosticFile }
);

const LOGIN_KEYS: Readonly<Record<string, string>> = {
  host: "ws.stages.login.host",
  isolated: "ws.stages.login.isolated",
  unknown: "ws.stages.login.unknown",
};

export function StageDetails({ report, timings, alwaysShow, expandRequests, disabled, onExport }: StageDetailsProps) {
  const { t } = useT();
  const identity = reportIdentity(report);
  const [open, setOpen] = useState(alwaysShow || expandRequests > 0);
  const [copy, setCopy] = useState<{ identity: string; ok: boolean } | null>(null);
  const [exported, setExported] = useState<ExportState | null>(null);
  const details = useRef<HTMLDetailsElement>(null);
  const summary = useRef<HTMLElement>(null);
  const exporting = useRef<string | null>(null);
  const current = useRef(identity);
  current.current = identity;

  useEffect(() => () => void (current.current = ""), []);

  useEffect(() => {
    if (expandRequests === 0) return;
    setOpen(true);
    summary.current?.focus();
    details.current?.scrollIntoView?.({ block: "nearest" });
  }, [expandRequests]);

  const timing = timingForReport(report, timings);
  const unknown = t("ws.stages.unknown");
  const firstToken = firstTokenOffset(report);
  const firstOutput = firstOutputOffset(report);
  const stages = pairStages(report);
  const copyState = copy?.identity === identity ? copy : null;
  const exportState = exported?.identity === identity ? exported : null;

  const runExport = async () => {
    if (!onExport || exporting.current === identity) return;
    const asked = identity;
    exporting.current = asked;
    setExported({ identity: asked, kind: "running" });
    try {
      const file = await onExport(report);
      if (current.current === asked) setExported({ identity: asked, kind: "saved", file });
    } catch {
      if (current.current === asked) setExported({ identity: asked, kind: "failed" });
    } finally {
      if (exporting.current === asked) exporting.current = null;
    }
  };

  const copyText = async () => {
    const text = diagnosticText(report, timing);
    const ok = text !== null && (await writeClipboard(text));
    if (current.current === identity) setCopy({ identity, ok });
  };

  const rows: [string, string][] = [
    ["ws.stages.startedAt", report.provenance?.startedAt ?? unknown],
    ["ws.stages.coreInstance", report.provenance?.coreInstanceId ?? unknown],
    ["ws.stages.runtime", report.runtime.id],
    ["ws.stages.version", report.runtime.version ?? unknown],
    ["ws.stages.login", t(LOGIN_KEYS[report.runtime.loginSource] ?? "ws.stages.login.unknown")],
    ["ws.stages.model", report.runtime.model ?? unknown],
    ["ws.stages.effort", report.runtime.effort === null ? unknown : t(`ws.wait.effort.${report.runtime.effort}`)],
    ["ws.stages.total", stageForm(t, report.durationMs)],
    ["ws.stages.first_token", stageForm(t, firstToken)],
  ];
  if (firstOutput !== null) rows.push(["ws.stages.first_output", stageForm(t, firstOutput)]);

  return (
    <details
      ref={details}
      className={alwaysShow ? "stage-details" : "stage-details stage-details-compact"}
      open={open}
      onToggle={(event) => setOpen((event.currentTarget as HTMLDetailsElement).open)}
      data-attempt={report.attemptId}
    >
      <summary ref={summary} tabIndex={0}>
        {t("ws.stages.title")} · {stageForm(t, report.durationMs)}
      </summary>
      <p className="stage-details-state">{t(`ws.stages.state.${report.state}`)}</p>
      <dl className="stage-details-list">
        {rows.map(([key, value]) => (
          <div key={key}>
            <dt>{t(key)}</dt>
            <dd>{value}</dd>
          </div>
        ))}
        {report.errorKind !== null && (
          <div>
            <dt>{t("ws.stages.errorKind")}</dt>
            <dd>
              <code>{report.errorKind}</code>
            </dd>
          </div>
        )}
      </dl>
      {firstToken === null && <p className="transcript-note">{t("ws.stages.firstUnknown")}</p>}
      {stages.length === 0 ? (
        <p className="transcript-note">{t("ws.stages.empty")}</p>
      ) : (
        <ol className="stage-details-stages">
          {stages.map((stage) => {
            const outcome = outcomeName(t, stage);
            return (
              <li key={stage.seq}>
                <span>{stageName(t, stage)}</span> <span>{stageValue(t, stage, report)}</span>
                {outcome && <span className="stage-details-outcome"> {outcome}</span>}
              </li>
            );
          })}
        </ol>
      )}
      {report.droppedEvents > 0 && <p className="transcript-note">{t("ws.stages.dropped", { n: report.droppedEvents })}</p>}
      <p className="transcript-note">{t("ws.stages.overlap")}</p>
      <div className="stage-details-actions">
        {onExport && (
          <button type="button" className="ui-button" disabled={disabled || exportState?.kind === "running"} onClick={() => void runExport()}>
            {t(exportState?.kind === "running" ? "ws.stages.exporting" : "ws.stages.export")}
          </button>
        )}
        <button type="button" className="ui-button" disabled={disabled} onClick={() => void copyText()}>
          {t("ws.stages.copy")}
        </button>
        {copyState && <span role="status">{t(copyState.ok ? "ws.runtimeDiagnostic.copied" : "ws.runtimeDiagnostic.copyFailed")}</span>}
      </div>
      {copyState && !copyState.ok && (
        <pre className="timing-diagnostic-text" tabIndex={0}>
          {diagnosticText(report, timing) ?? ""}
        </pre>
      )}
      <p className="transcript-note">{t("ws.stages.privacy")}</p>
      {exportState?.kind === "failed" && <p role="alert">{t("ws.stages.exportFailed")}</p>}
      {exportState?.kind === "saved" && (
        <p className="stage-details-saved" role="status">
          {t("ws.stages.saved")} <code>{exportState.file.path}</code> {exportState.file.bytes} bytes · SHA256 <code>{exportState.file.sha256}</code>
        </p>
      )}
    </details>
  );
}
