// What keeps the deck from leaving: slides whose layout does not fit, each
// with a button that takes the person to the problem, or else the story
// findings of the current check.

import { useT } from "../../../i18n/TranslationContext";
import { findingDetail, layoutFindingKey, type LayoutIssue } from "../../model/office/layoutFindings";
import type { NarrativeFinding } from "../../model/office/narrativeFindings";

export interface LayoutPanelProps {
  readonly issues: readonly LayoutIssue[];
  readonly narrative: readonly NarrativeFinding[];
  readonly onLocate: (issue: LayoutIssue) => void;
  readonly onLocateSlide: (slideId: string) => void;
}

export function LayoutPanel({ issues, narrative, onLocate, onLocateSlide }: LayoutPanelProps) {
  const { t } = useT();
  if (issues.length > 0) {
    return (
      <section className="presentation-layout-panel" role="alert">
        <strong>{t("presentationLayoutIssueCount", { count: issues.length })}</strong>
        <p>{t("presentationLayoutIssueImpact")}</p>
        <div className="presentation-layout-issues">
          {issues.map((issue, index) => (
            <button key={index} type="button" title={t("presentationLayoutIssueLocate")} onClick={() => onLocate(issue)}>
              {t("presentationLayoutIssuePage", { page: issue.page ?? "?" })} · {t(layoutFindingKey(issue.findings[0]?.code ?? ""))}
            </button>
          ))}
        </div>
        <details>
          <summary>{t("presentationLayoutIssueTechnicalDetails")}</summary>
          <ul>
            {issues.flatMap((issue, index) =>
              issue.findings.map((finding, at) => <li key={`${index}:${at}`}>{findingDetail(issue, finding)}</li>),
            )}
          </ul>
        </details>
      </section>
    );
  }
  if (narrative.length === 0) return null;
  return (
    <section className="presentation-layout-panel">
      <strong>{t("presentationQualityIssueCount", { count: narrative.length })}</strong>
      <p>{t("presentationQualityIssueImpact")}</p>
      <ul>
        {narrative.map((finding, index) => (
          <li key={index}>
            {finding.slideId ? (
              <button type="button" className="ui-button" onClick={() => onLocateSlide(finding.slideId!)}>
                {t(finding.issueKey)}
              </button>
            ) : (
              <span>{t(finding.issueKey)}</span>
            )}{" "}
            — {t(finding.fixKey)}
          </li>
        ))}
      </ul>
    </section>
  );
}
