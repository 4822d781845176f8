// The runtimes of the selected workspace: Pi, the tools found on this
// computer or installable for the workspace, the runtime proxy and the
// private Codex login. No download starts without the approval dialog, and
// nothing is resent after an open outcome.

import { useCallback, useEffect, useRef, useState } from "react";
import { listNames } from "../../../../i18n/messages";
import type { LoginGuidance } from "../../../core/runtimeRecords";
import type { RuntimeProposal } from "../../../model/runtimeOperations";
import { noticeText } from "../../../../ui/notice/noticeText";
import { failureNotice } from "../shared/failureNotice";
import type { WorkspacePageProps } from "../shared/pageProps";
import { InstallGuideLink } from "./InstallGuideLink";
import { EnableDialog, InstallDialog, readInstallProposal, type InstallProposal } from "./RuntimeDialogs";
import { RuntimeProxyForm } from "./RuntimeProxyForm";
import {
  HOST_LOGIN_ONLY,
  INSTALL_GUIDES,
  lastCheckedTime,
  MANUAL_GUIDE,
  operationKey,
  presetLogin,
  readRuntimes,
  SEPARATE_GUIDE,
  stateKey,
  UNVERIFIED,
  availabilityKey,
  type LoginSource,
  type RuntimeRow,
} from "./runtimeRules";
import { useT } from "../../../../i18n/TranslationContext";

const REFRESH_MS = 1000;

export function RuntimesPage({ model, view, onDirty }: WorkspacePageProps) {
  const { t, locale } = useT();
  const workspace = view.workspace!;
  const { workspaceId, resourceGeneration } = workspace;
  const runtimes = readRuntimes((workspace as { runtimes?: unknown }).runtimes);
  const [detecting, setDetecting] = useState(false);
  const [busy, setBusy] = useState(false);
  const [notice, setNotice] = useState<{ key: string; ok: boolean } | null>(null);
  const [enabling, setEnabling] = useState<{ row: RuntimeRow; login: LoginSource } | null>(null);
  const [proposal, setProposal] = useState<{ raw: RuntimeProposal; shown: InstallProposal } | null>(null);
  const [guidance, setGuidance] = useState<LoginGuidance | "failed" | "loading" | null>(null);
  const rows = useRef(new Map<string, HTMLElement>());

  const detect = useCallback(async () => {
    setDetecting(true);
    try {
      await model.detectRuntimes();
    } catch {
      setNotice({ key: "ws.runtimes.detectFailed", ok: false });
    } finally {
      setDetecting(false);
    }
  }, [model]);

  useEffect(() => {
    void detect();
  }, [detect]);

  const downloading = runtimes.operations.some((operation) => operation.state === "downloading");
  useEffect(() => {
    if (!downloading) return;
    const timer = setInterval(() => void model.refresh(), REFRESH_MS);
    return () => clearInterval(timer);
  }, [downloading, model]);

  const act = async (action: () => Promise<unknown>, ok: string | null, unknownKey: string) => {
    setBusy(true);
    setNotice(null);
    try {
      await action();
      if (ok) setNotice({ key: ok, ok: true });
    } catch (failure) {
      setNotice({ key: failureNotice(failure, unknownKey), ok: false });
    } finally {
      setBusy(false);
    }
  };

  const propose = (row: RuntimeRow) =>
    act(
      async () => {
        const raw = await model.proposeRuntime(row.runtimeId);
        setProposal({ raw, shown: readInstallProposal(raw.proposal) });
      },
      null,
      "ws.runtimes.proposalFailed",
    );

  const detectionDone = runtimes.completedAt !== null;
  const usedBy = (runtimeId: string) =>
    workspace.agents
      .filter((agent) => agent.state !== "archived" && agent.runtime?.id === runtimeId)
      .map((agent) => String((agent as { identity?: { displayName?: unknown } }).identity?.displayName ?? ""))
      .filter((name) => name !== "");
  const codex = runtimes.options.find((row) => row.runtimeId === "codex");
  const codexSeparate = codex?.registered && codex.loginSource !== "host";

  const statusLine = (row: RuntimeRow) => {
    const status = availabilityKey(row);
    if (status) {
      const base = status.reason ? t(status.key, { reason: t(status.reason) }) : t(status.key);
      return row.version ? `${base} · ${row.version}` : base;
    }
    return t(stateKey(row, row.state === "detecting" || detecting, detectionDone), { version: row.version });
  };

  return (
    <section className="settings-section" aria-label={t("ws.runtimes.title")}>
      <h3>{t("ws.settings.page.runtimes")}</h3>
      <p className="settings-note">{t("ws.runtimes.note")}</p>
      <RuntimeProxyForm model={model} workspaceId={workspaceId} generation={resourceGeneration} onDirty={onDirty} />
      <div className="settings-actions">
        <button type="button" className="ui-button" disabled={detecting || busy} onClick={() => void detect()}>
          {t(detecting ? "ws.runtimes.detecting" : "ws.runtimes.detect")}
        </button>
      </div>
      {runtimes.completedAt !== null && (
        <p className="settings-note" role="status">
          {t("ws.rf.lastChecked", { time: lastCheckedTime(runtimes.completedAt, locale) })}
          {(detecting || runtimes.running || runtimes.incomplete) && ` · ${t("ws.rf.stillChecking")}`}
        </p>
      )}
      <ul className="settings-list">
        <li className="settings-item">
          <strong>Pi</strong>
          <p>{t("ws.runtimes.builtIn")}</p>
          <p className="settings-note">{t("ws.runtimes.piNote")}</p>
        </li>
        {runtimes.options.map((row) => {
          const names = usedBy(row.runtimeId);
          const missingDriver = row.registered && !row.driverAvailable && row.runtimeId !== "kimi";
          const details = row.path !== "" || missingDriver || SEPARATE_GUIDE.has(row.runtimeId) || row.runtimeId === "kimi";
          const installable = row.state === "not_installed" && row.path === "" && !INSTALL_GUIDES[row.runtimeId];
          return (
            <li
              key={row.runtimeId}
              className="settings-item"
              role="group"
              aria-label={row.label}
              tabIndex={-1}
              ref={(element) => {
                if (element) rows.current.set(row.runtimeId, element);
                else rows.current.delete(row.runtimeId);
              }}
            >
              <div className="settings-item-head">
                <strong>{row.label}</strong>
                {UNVERIFIED.has(row.runtimeId) && <span className="settings-pill">{t("ws.runtimeExpansion.unverified")}</span>}
              </div>
              <p>{statusLine(row)}</p>
              {names.length > 0 && <p className="settings-note">{t("ws.rf.usedBy", { names: listNames(locale, names) })}</p>}
              {SEPARATE_GUIDE.has(row.runtimeId) && <p className="settings-note">{t("ws.runtimeExpansion.hostLogin")}</p>}
              {row.registered && !HOST_LOGIN_ONLY.has(row.runtimeId) && row.fingerprint !== "" && row.runtimeId !== "agy" && row.loginSource !== "host" && (
                <button type="button" className="ui-button" disabled={busy} onClick={() => setEnabling({ row, login: "host" })}>
                  {t("ws.runtimeAccess.switchHost")}
                </button>
              )}
              {MANUAL_GUIDE.has(row.runtimeId) && (
                <p className="settings-note">
                  {t(row.state === "not_installed" && detectionDone ? "ws.runtimes.manualInstall" : "ws.runtimes.hostLoginOnly")}{" "}
                  <InstallGuideLink runtimeId={row.runtimeId} text={t("ws.runtimes.manualGuide")} />
                </p>
              )}
              {missingDriver && <p className="settings-note">{t("ws.runtimes.driverNote")}</p>}
              {details && (
                <details>
                  <summary>{t("ws.runtimes.details")}</summary>
                  {row.path && (
                    <p>
                      {t("ws.runtimes.detectedPath")}: <code>{row.path}</code>
                    </p>
                  )}
                  {(UNVERIFIED.has(row.runtimeId) || row.runtimeId === "kimi") && (
                    <p>{t(row.runtimeId === "kimi" ? "ws.runtimes.extensionsInherited" : "ws.runtimeExpansion.extensionsInherited")}</p>
                  )}
                  {missingDriver && <p>{t("ws.runtimes.driverDetails")}</p>}
                </details>
              )}
              {row.state === "legacy_unsupported" && <p className="settings-note">{t("ws.runtimeExpansion.legacyUnsupported")}</p>}
              {row.state === "detected" && !row.registered &&
                (row.use ? (
                  <p className="settings-note">{t("ws.rf.firstUseNote")}</p>
                ) : (
                  <button
                    type="button"
                    className="ui-button ui-button-primary"
                    disabled={busy || detecting}
                    onClick={() => setEnabling({ row, login: presetLogin(row.runtimeId) })}
                  >
                    {t("ws.runtimes.useLocal")}
                  </button>
                ))}
              {row.state === "not_installed" && SEPARATE_GUIDE.has(row.runtimeId) && (
                <p className="settings-note">
                  {t("ws.runtimeExpansion.manualInstall")} <InstallGuideLink runtimeId={row.runtimeId} text={t("ws.runtimeExpansion.instructions")} />
                </p>
              )}
              {installable && (
                <button
                  type="button"
                  className="ui-button"
                  disabled={busy || detecting || downloading || !detectionDone}
                  onClick={() => void propose(row)}
                >
                  {t("ws.runtimes.install")}
                </button>
              )}
            </li>
          );
        })}
      </ul>
      {codexSeparate && (
        <section className="settings-card-block">
          <h4>{t("ws.resume.codexLogin")}</h4>
          <p>{t("ws.resume.loginGuide")}</p>
          <button
            type="button"
            className="ui-button"
            disabled={guidance === "loading"}
            onClick={() => {
              setGuidance("loading");
              model.codexLoginInstructions().then(setGuidance, () => setGuidance("failed"));
            }}
          >
            {t(guidance === "loading" ? "common.loading" : "ws.resume.loginCommand")}
          </button>
          {guidance === "failed" && <p className="settings-alert">{t("ws.resume.loginUnavailable")}</p>}
          {guidance && typeof guidance === "object" && (
            <>
              <p>{t(guidance.shell === "powershell" ? "ws.resume.loginPowerShell" : "ws.resume.loginTerminal")}</p>
              <pre className="settings-mono">
                <code>{guidance.command}</code>
              </pre>
              <p className="settings-note">{t("ws.resume.loginThenRetry")}</p>
            </>
          )}
        </section>
      )}
      {runtimes.operations.length > 0 && (
        <ul className="settings-list">
          {runtimes.operations.map((operation) => {
            const key = operationKey(operation.state);
            return (
              <li key={operation.id} className="settings-operation">
                {operation.runtimeId} · {key ? t(key) : operation.state}
                {operation.state === "downloading" && (
                  <button
                    type="button"
                    className="ui-button"
                    disabled={busy}
                    onClick={() => void act(() => model.cancelRuntime(operation.id), null, "ws.runtimes.unknown")}
                  >
                    {t("ws.runtimes.cancelInstall")}
                  </button>
                )}
              </li>
            );
          })}
        </ul>
      )}
      {notice && (
        <p className={notice.ok ? "settings-success" : "settings-alert"} role={notice.ok ? "status" : "alert"}>
          {noticeText(notice.key, t, locale)}
        </p>
      )}
      {enabling && (
        <EnableDialog
          row={enabling.row}
          initialLogin={enabling.login}
          onClose={() => setEnabling(null)}
          onConfirm={async (login) => {
            const { row } = enabling;
            await act(
              () => model.registerLocalRuntime(row.runtimeId, row.fingerprint, workspaceId, resourceGeneration, login),
              "ws.runtimes.registeredNotice",
              "ws.runtimes.registerUnknown",
            );
            setEnabling(null);
          }}
        />
      )}
      {proposal && (
        <InstallDialog
          proposal={proposal.shown}
          initialLogin={presetLogin(proposal.shown.runtimeId)}
          onAnswer={async (approved, login) => {
            await act(
              () => model.approveRuntime(proposal.raw, approved, login),
              approved ? "ws.runtimes.accepted" : "ws.runtimes.cancelledNotice",
              "ws.runtimes.unknown",
            );
            setProposal(null);
          }}
        />
      )}
    </section>
  );
}
