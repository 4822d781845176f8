import { useId, type ReactNode } from "react";
import { currentLanguage } from "../i18n/languages";
import { createTranslator } from "../i18n/translator";
import type { DesktopCrashDraft } from "../native/crashCommands";
import { BUNDLED_ENGINE_VERSION, NOTE_LIMIT, crashKindLabelKey, crashTimeText } from "./crashSubmission";
import { useCrashConsent } from "./useCrashConsent";
import { TranslationProvider, useT } from "../i18n/TranslationContext";

function CrashManifest({ draft, language }: { draft: DesktopCrashDraft; language: string }) {
  const { t } = useT();
  const kindKey = crashKindLabelKey(draft.kind);
  const rows: [string, ReactNode][] = [
    ["ws.crash.app", draft.appVersion],
    ["ws.crash.engine", BUNDLED_ENGINE_VERSION || "—"],
    ["ws.crash.system", `${draft.platform} · ${draft.arch}`],
    ["ws.crash.event", kindKey === null ? draft.kind : t(kindKey)],
    ["ws.crash.time", crashTimeText(draft.occurredAtMs, language)],
    ["ws.crash.fingerprint", <code>{draft.fingerprint}</code>],
    ["ws.crash.context", draft.context.length > 0 ? draft.context.join(" · ") : t("ws.crash.noContext")],
  ];
  return (
    <section className="crash-manifest">
      <h3>{t("ws.crash.included")}</h3>
      <dl>
        {rows.map(([key, value]) => (
          <div key={key} className="crash-manifest-row">
            <dt>{t(key)}</dt>
            <dd>{value}</dd>
          </div>
        ))}
      </dl>
    </section>
  );
}

/** Offers the pending crash report for review: upload with a note, or delete. */
export function CrashConsentDialog() {
  const consent = useCrashConsent();
  const headingId = useId();
  const noteId = useId();
  const { draft, receipt, submitting, failure } = consent;
  if (draft === null && receipt === null) return null;

  const language = currentLanguage();
  const t = createTranslator(language);
  // The dialog stands outside either interface, so it provides its own texts.
  return (
    <TranslationProvider locale={language} t={t}>
      <div className="crash-backdrop">
        <section className="crash-dialog" role="dialog" aria-modal="true" aria-labelledby={headingId}>
          <p className="shell-kicker">{t("ws.crash.kicker")}</p>
          {receipt !== null ? (
            <>
              <h2 id={headingId}>{t("ws.crash.success")}</h2>
              <p className="crash-lead">{t("ws.crash.successBody")}</p>
              <p className="crash-receipt">
                ID <code>{receipt.reportId}</code>
              </p>
              <div className="crash-actions">
                <button type="button" className="shell-button" onClick={consent.closeReceipt}>
                  {t("ws.crash.close")}
                </button>
              </div>
            </>
          ) : (
            draft !== null && (
              <>
                <h2 id={headingId}>{t("ws.crash.title")}</h2>
                <p className="crash-lead">{t("ws.crash.body")}</p>
                <CrashManifest draft={draft} language={language} />
                <p className="crash-excluded">{t("ws.crash.excluded")}</p>
                <label htmlFor={noteId}>{t("ws.crash.description")}</label>
                <textarea
                  id={noteId}
                  rows={3}
                  maxLength={NOTE_LIMIT}
                  value={consent.note}
                  placeholder={t("ws.crash.placeholder")}
                  onChange={(event) => consent.changeNote(event.target.value)}
                />
                <p className="crash-warning">{t("ws.crash.warning")}</p>
                {failure !== null && (
                  <p className="crash-failure" role="alert">
                    {t(failure === "upload" ? "ws.crash.retry" : "ws.crash.discardFailed")}
                  </p>
                )}
                <div className="crash-actions">
                  <button type="button" className="shell-button secondary" disabled={submitting} onClick={() => void consent.discard()}>
                    {t("ws.crash.discard")}
                  </button>
                  <button type="button" className="shell-button" disabled={submitting} onClick={() => void consent.submit()}>
                    {t(submitting ? "ws.crash.submitting" : "ws.crash.submit")}
                  </button>
                </div>
              </>
            )
          )}
        </section>
      </div>
    </TranslationProvider>
  );
}
