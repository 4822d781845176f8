// The browser extension pane: a local web preview beside the conversation, in
// a sandboxed frame that cannot reach this page, its storage or the desktop.

import { useState } from "react";
import { ensureExtensionWindowWidth, isDesktopShell } from "../../model/desktop";
import { acceptedPreviewAddress } from "./previewAddress";
import "./browser.css";
import { useT } from "../../../i18n/TranslationContext";

export interface WorkspaceBrowserExtensionProps {
  readonly label: string;
  readonly inert: boolean;
  readonly onClose: () => void;
}

export default function WorkspaceBrowserExtension({ label, inert, onClose }: WorkspaceBrowserExtensionProps) {
  const { t } = useT();
  const [address, setAddress] = useState("");
  const [opened, setOpened] = useState<string | null>(null);
  const [invalid, setInvalid] = useState(false);
  const [expanded, setExpanded] = useState(false);
  const [reloads, setReloads] = useState(0);

  const open = (event: React.FormEvent) => {
    event.preventDefault();
    const accepted = acceptedPreviewAddress(address.trim());
    if (accepted === null) {
      setInvalid(true);
      return;
    }
    setInvalid(false);
    setOpened(accepted);
    setReloads(0);
  };

  const toggleWidth = () => {
    const widening = !expanded;
    setExpanded(widening);
    // The window grows only when it is too narrow; its answer and failure change nothing here.
    if (widening && isDesktopShell()) ensureExtensionWindowWidth().catch(() => {});
  };

  return (
    <section className="browser-pane" data-expanded={expanded} inert={inert} aria-label={t("ws.browser.title")}>
      <header className="browser-head">
        <span className="browser-icon" aria-hidden="true">
          ◧
        </span>
        <div className="browser-title">
          <h2>{t("ws.browser.title")}</h2>
          <span className="browser-label" title={label}>
            {label}
          </span>
        </div>
        <button
          type="button"
          className="browser-icon-button"
          aria-pressed={expanded}
          aria-label={t(expanded ? "ws.browser.restore" : "ws.browser.expand")}
          title={t(expanded ? "ws.browser.restore" : "ws.browser.expand")}
          onClick={toggleWidth}
        >
          {expanded ? "⇥" : "⇤"}
        </button>
        <button type="button" className="browser-icon-button" aria-label={t("ws.browser.close")} title={t("ws.browser.close")} onClick={onClose}>
          ×
        </button>
      </header>
      {/* Our own check says what is wrong; the browser's would only block the submit. */}
      <form className="browser-address" noValidate onSubmit={open}>
        <input
          type="url"
          aria-label={t("ws.browser.address")}
          placeholder="http://localhost:…"
          autoComplete="off"
          spellCheck={false}
          value={address}
          onChange={(event) => setAddress(event.target.value)}
        />
        <button type="submit" className="browser-button">
          {t("ws.browser.open")}
        </button>
        <button
          type="button"
          className="browser-icon-button"
          aria-label={t("ws.browser.reload")}
          title={t("ws.browser.reload")}
          disabled={opened === null}
          onClick={() => setReloads((count) => count + 1)}
        >
          ↻
        </button>
      </form>
      {invalid && (
        <p className="browser-invalid" role="alert">
          {t("ws.browser.invalid")}
        </p>
      )}
      {opened !== null ? (
        <iframe
          key={`${opened}|${reloads}`}
          className="browser-frame"
          title={t("ws.browser.title")}
          src={opened}
          sandbox="allow-scripts allow-forms allow-popups"
          referrerPolicy="no-referrer"
        />
      ) : (
        <div className="browser-empty">
          <span className="browser-empty-icon" aria-hidden="true">
            ◧
          </span>
          <p className="browser-empty-title">{t("ws.browser.empty")}</p>
          <p className="browser-empty-body">{t("ws.browser.boundary")}</p>
        </div>
      )}
    </section>
  );
}
