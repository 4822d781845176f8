// The model's error as the screens show it: its text, and the Core's
// technical detail folded away beneath it.

import { noticeText } from "./noticeText";
import { useT } from "../../i18n/TranslationContext";

export interface ErrorCalloutProps {
  readonly error: string;
  readonly detail: string;
  readonly className?: string;
}

export function ErrorCallout({ error, detail, className = "main-banner main-banner-error" }: ErrorCalloutProps) {
  const { t, locale } = useT();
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
