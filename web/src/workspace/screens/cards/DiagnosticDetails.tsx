// The runtime's diagnostic summary, collapsed, selectable and copyable.

import { useState } from "react";
import type { Translate } from "../../../i18n/translator";
import { copyText } from "../../../ui/markdown/copyText";
import type { RuntimeFailureRecord } from "../../model/runs/runtimeFailure";
import { diagnosticSummary } from "./diagnosticSummary";

export interface DiagnosticDetailsProps {
  readonly diagnostic: RuntimeFailureRecord;
  readonly t: Translate;
  readonly stageReport?: string;
}

export function DiagnosticDetails({ diagnostic, t, stageReport }: DiagnosticDetailsProps) {
  const [copied, setCopied] = useState<"copied" | "copyFailed" | null>(null);
  const summary = diagnosticSummary(diagnostic, t, stageReport);
  const copy = async () => setCopied((await copyText(summary)) ? "copied" : "copyFailed");
  return (
    <details className="cards-diagnostic">
      <summary>{diagnostic.errorFirstLine ?? t("ws.runtimeDiagnostic.title")}</summary>
      <pre className="cards-pre" tabIndex={0}>
        {summary}
      </pre>
      <div className="cards-actions">
        <button type="button" className="ui-button" onClick={() => void copy()}>
          {t("ws.runtimeDiagnostic.copy")}
        </button>
        {copied && (
          <span className="cards-note" role="status">
            {t(`ws.runtimeDiagnostic.${copied}`)}
          </span>
        )}
      </div>
    </details>
  );
}
