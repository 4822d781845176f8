// The two confirmations of the runtimes page: enabling an installed runtime
// and approving a download. Each sends its request once.

import { useEffect, useRef, useState } from "react";
import { cycleFocus } from "../../../../ui/dialog/focusCycle";
import { loginChoices, maxMegabytes, UNVERIFIED, type LoginSource, type RuntimeRow } from "./runtimeRules";
import { useT } from "../../../../i18n/TranslationContext";

interface SetupFrameProps {
  readonly label: string;
  readonly pending: boolean;
  readonly onClose: () => void;
  readonly children: React.ReactNode;
}

// Focus starts on the checked radio button or the first button and returns
// to the row that opened the dialog.
function SetupFrame({ label, pending, onClose, children }: SetupFrameProps) {
  const root = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const previous = document.activeElement as HTMLElement | null;
    const start = root.current!.querySelector<HTMLElement>("input[type=radio]:checked:not(:disabled)") ?? root.current!.querySelector<HTMLElement>("button:not(:disabled)");
    start?.focus();
    return () => {
      if (previous?.isConnected) previous.focus({ preventScroll: true });
    };
  }, []);
  return (
    <div className="dialog-backdrop">
      <div
        ref={root}
        className="dialog settings-setup"
        role="dialog"
        aria-modal="true"
        aria-label={label}
        onKeyDown={(event) => {
          if (event.key === "Escape") {
            event.stopPropagation();
            if (!pending) onClose();
            return;
          }
          cycleFocus(root.current!, event);
        }}
      >
        {children}
      </div>
    </div>
  );
}

function LoginChoice({ runtimeId, name, value, onChange }: { runtimeId: string; name: string; value: LoginSource; onChange: (value: LoginSource) => void }) {
  const { t } = useT();
  const choices = loginChoices(runtimeId);
  return (
    <fieldset className="settings-login">
      <legend>{t("ws.runtimeAccess.loginSource")}</legend>
      <label>
        <input type="radio" name={`login-${runtimeId}`} checked={value === "host"} disabled={!choices.host} onChange={() => onChange("host")} />
        {t("ws.runtimeAccess.hostRecommendedRuntime", { runtime: name })}
      </label>
      {choices.isolated && (
        <label>
          <input type="radio" name={`login-${runtimeId}`} checked={value === "isolated"} onChange={() => onChange("isolated")} />
          {t("ws.runtimeAccess.isolated")}
        </label>
      )}
    </fieldset>
  );
}

export interface EnableDialogProps {
  readonly row: RuntimeRow;
  readonly initialLogin: LoginSource;
  readonly onConfirm: (loginSource: LoginSource) => Promise<void>;
  readonly onClose: () => void;
}

export function EnableDialog({ row, initialLogin, onConfirm, onClose }: EnableDialogProps) {
  const { t } = useT();
  const [login, setLogin] = useState<LoginSource>(initialLogin);
  const [pending, setPending] = useState(false);
  const unverified = UNVERIFIED.has(row.runtimeId);
  return (
    <SetupFrame label={t("ws.runtimes.confirmLocal")} pending={pending} onClose={onClose}>
      <h2 className="dialog-title">{t("ws.runtimes.registerTitle", { name: row.label })}</h2>
      <p>{t("ws.runtimes.bindLead")}</p>
      {unverified && <p className="settings-note">{t("ws.runtimeExpansion.unverified")}</p>}
      <details>
        <summary>{t("ws.runtimes.details")}</summary>
        {unverified && <p>{t("ws.runtimeExpansion.extensionsInherited")}</p>}
        <p>{row.version}</p>
        <p>
          {t("ws.runtimes.detectedPath")}: <code>{row.path}</code>
        </p>
        <p>{t("ws.runtimes.registerNote")}</p>
      </details>
      <LoginChoice runtimeId={row.runtimeId} name={row.label} value={login} onChange={setLogin} />
      <div className="dialog-actions">
        <button type="button" className="ui-button" disabled={pending} onClick={onClose}>
          {t("ws.cancel")}
        </button>
        <button
          type="button"
          className="ui-button ui-button-primary"
          disabled={pending || row.fingerprint === ""}
          onClick={() => {
            setPending(true);
            void onConfirm(login);
          }}
        >
          {t("ws.runtimes.register")}
        </button>
      </div>
    </SetupFrame>
  );
}

export interface InstallProposal {
  readonly runtimeId: string;
  readonly label: string;
  readonly version: string;
  readonly origin: string;
  readonly platform: string;
  readonly arch: string;
  readonly maxBytes: number;
  readonly sha256: string;
}

export function readInstallProposal(value: unknown): InstallProposal {
  const record = (typeof value === "object" && value !== null ? value : {}) as Record<string, unknown>;
  const target = (typeof record.target === "object" && record.target !== null ? record.target : {}) as Record<string, unknown>;
  const text = (field: unknown) => (typeof field === "string" ? field : "");
  return {
    runtimeId: text(record.runtimeId),
    label: text(record.label) || text(record.runtimeId),
    version: text(record.version),
    origin: text(record.origin),
    platform: text(target.platform),
    arch: text(target.arch),
    maxBytes: typeof record.maxBytes === "number" && record.maxBytes > 0 ? record.maxBytes : 0,
    sha256: text(record.sha256),
  };
}

export interface InstallDialogProps {
  readonly proposal: InstallProposal;
  readonly initialLogin: LoginSource;
  readonly onAnswer: (approved: boolean, loginSource: LoginSource) => Promise<void>;
}

export function InstallDialog({ proposal, initialLogin, onAnswer }: InstallDialogProps) {
  const { t } = useT();
  const [login, setLogin] = useState<LoginSource>(initialLogin);
  const [pending, setPending] = useState(false);
  const unverified = UNVERIFIED.has(proposal.runtimeId);
  const answer = (approved: boolean) => {
    if (pending) return;
    setPending(true);
    void onAnswer(approved, login);
  };
  return (
    <SetupFrame label={t("ws.runtimes.confirmInstall")} pending={pending} onClose={() => answer(false)}>
      <p className="settings-kicker">{t("ws.approval.kicker")}</p>
      <h2 className="dialog-title">{t("ws.runtimes.installTitle", { name: proposal.label, version: proposal.version })}</h2>
      {unverified && (
        <>
          <p className="settings-note">{t("ws.runtimeExpansion.extensionsInherited")}</p>
          <p className="settings-note">{t("ws.runtimeExpansion.unverified")}</p>
        </>
      )}
      <p>
        {proposal.origin} · {proposal.platform}/{proposal.arch} · {t("ws.runtimes.maxSize", { n: maxMegabytes(proposal.maxBytes) })}
      </p>
      <LoginChoice runtimeId={proposal.runtimeId} name={proposal.label} value={login} onChange={setLogin} />
      <details>
        <summary>{t("ws.runtimes.integrity")}</summary>
        <p className="settings-mono">SHA-256 {proposal.sha256}</p>
        <p>{t("ws.runtimes.installNote")}</p>
      </details>
      <div className="dialog-actions">
        <button type="button" className="ui-button" disabled={pending} onClick={() => answer(false)}>
          {t("ws.runtimes.notNow")}
        </button>
        <button type="button" className="ui-button ui-button-primary" disabled={pending} onClick={() => answer(true)}>
          {t("ws.runtimes.approve")}
        </button>
      </div>
    </SetupFrame>
  );
}
