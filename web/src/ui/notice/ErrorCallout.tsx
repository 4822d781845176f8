// The model's error as the screens show it: its text, and the Core's
// technical detail folded away beneath it.

import type { Translate } from "../../i18n/translator";
import { noticeText } from "./noticeText";

export interface ErrorCalloutProps {
  readonly error: string;
  readonly detail: string;
  readonly t: Translate;
  readonly locale: string;
  readonly className?: string;
}

export function ErrorCallout({ error, detail, t, locale, className = "main-banner main-banner-error" }: ErrorCalloutProps) {
  return (
    <div className={className} role="alert">
      <span>{noticeText(error, t, locale)}</span>
      {detail && (
        <details className="main-technical">
          <summary>{t("technicalDetails")}</summary>
          <pre>{detail}</pre>
        </details>
      )}
    </div>
  );
}
