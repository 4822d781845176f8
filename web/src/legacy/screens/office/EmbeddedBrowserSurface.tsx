// A presentation's exact revision in a browser-like frame. The frame gets no
// same-origin access, so the deck's scripts cannot reach this page.

import { useState } from "react";
import { useT } from "../../../i18n/TranslationContext";
import { shortId } from "../../model/office/officeRecords";
import { localTexts } from "../../model/window/localTexts";
import { BROWSER_TEXTS } from "./browserTexts";

export const EMBEDDED_BROWSER_SANDBOX = "allow-scripts allow-modals allow-downloads";

export interface EmbeddedBrowserSurfaceProps {
  readonly title: string;
  readonly artifactId: string;
  readonly revisionId: string;
  readonly html: string;
  readonly locale: "en" | "zh";
}

export function EmbeddedBrowserSurface({ title, artifactId, revisionId, html, locale }: EmbeddedBrowserSurfaceProps) {
  const { t } = useT();
  const [reloads, setReloads] = useState(0);
  const history = localTexts(BROWSER_TEXTS, locale);
  return (
    <section className="embedded-browser" aria-label={title}>
      <header className="embedded-browser-bar">
        <button type="button" className="ui-button" disabled>
          {history.back}
        </button>
        <button type="button" className="ui-button" disabled>
          {history.forward}
        </button>
        <button type="button" className="ui-button" onClick={() => setReloads((count) => count + 1)}>
          {t("extensionBrowserReload")}
        </button>
        <output className="embedded-browser-address">{`tavo://presentation/${shortId(artifactId)}/${shortId(revisionId)}`}</output>
        <span>{t("artifactLocal")}</span>
      </header>
      <iframe key={`${revisionId}:${reloads}`} className="embedded-browser-frame" title={title} srcDoc={html} sandbox={EMBEDDED_BROWSER_SANDBOX} allowFullScreen referrerPolicy="no-referrer" />
    </section>
  );
}

export default EmbeddedBrowserSurface;
