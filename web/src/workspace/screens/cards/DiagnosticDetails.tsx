// The runtime's diagnostic summary, collapsed, selectable and copyable.

import { useState } from "react";
import { copyText } from "../../../ui/markdown/copyText";
import type { RuntimeFailureRecord } from "../../model/runs/runtimeFailure";
import { diagnosticSummary } from "./diagnosticSummary";
import { useT } from "../../../i18n/TranslationContext";

export interface DiagnosticDetailsProps {
  readonly diagnostic: RuntimeFailureRecord;
  readonly stageReport?: string;
}

export function DiagnosticDetails({ diagnostic, stageReport }: DiagnosticDetailsProps) {
  const { t } = useT();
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
