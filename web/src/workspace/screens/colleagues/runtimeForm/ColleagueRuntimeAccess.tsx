// The colleague's runtime part for a Core without the runtime form: which
// engine it is bound to, its model and effort, changing the engine (keeping
// or clearing the local conversation view), enabling a detected engine,
// rescanning, and the permission tier. Every action re-checks the scope it
// was started in, so nothing is applied to a view that moved on.

import { useEffect, useRef, useState } from "react";
import { ModalDialog } from "../../../../ui/dialog/ModalDialog";
import { ColleagueRuntimePicker, ExpansionNotes, optionLabel } from "../../../../ui/profile/ColleagueRuntimePicker";
import type { EngineOption } from "../../../../ui/profile/runtimes";
import type { WorkspaceView } from "../../../core/workspaceView";
import type { Restart } from "../../../model/colleagueOperations";
import { isActive } from "../../../model/sendRoad";
import { agentDisplayName } from "../../shared/labels";
import { noticeText } from "../../../../ui/notice/noticeText";
import { RuntimeVersionNote } from "../../cards/RuntimeVersionNote";
import { runtimeBinding } from "../../cards/versionStatus";
import { InstallGuideLink } from "../../settings/runtimes/InstallGuideLink";
import { loginChoices } from "../../settings/runtimes/runtimeRules";
import { PermissionTierSection } from "./PermissionTierSection";
import { accessOffers, engineName } from "./runtimeFormRules";
import { currentConnection, errorText, type RuntimePartProps } from "./runtimePart";
import "../../cards/cards.css";
import { useT } from "../../../../i18n/TranslationContext";


interface Listed {
  readonly scope: string;
  readonly runtimeId: string;
  readonly connectionId?: string;
  readonly source?: string;
  readonly revision: number;
  readonly models: readonly { readonly id: string; readonly label: string; readonly supportedReasoningEfforts?: readonly string[] }[];
  readonly selectedModelId: string;
  readonly selectedEffort: string;
}

interface RuntimeEntry {
  readonly runtimeId: string;
  readonly label?: string;
  readonly state?: string;
  readonly registered?: boolean;
  readonly fingerprint?: string;
  readonly path?: string;
  readonly loginSource?: string;
}

const NO_EFFORT = new Set(["opencode", "gemini", "kimi"]);
const EFFORT_IF_LISTED = new Set(["copilot", "cursor", "grok"]);


export function ColleagueRuntimeAccess({ model, workspace, agent, openSettings }: RuntimePartProps) {
  const { t, locale } = useT();
  const runtimeId = agent.runtime?.id ?? "";
  const name = agentDisplayName(agent) || agent.agentId;
  const { connection, revision: connectionsRevision } = currentConnection(workspace);
  const agentScope = JSON.stringify([workspace.workspaceId, workspace.resourceGeneration, agent.agentId]);
  const pi = runtimeId === "pi";
  const scope = JSON.stringify([agentScope, runtimeId, agent.configRevision, agent.agentEpoch, pi ? (connection?.id ?? null) : null, pi ? connectionsRevision : null]);
  const options = (workspace.runtimeOptions ?? []) as readonly (EngineOption & { selectable?: boolean; label?: string })[];
  const option = options.find((entry) => entry.id === runtimeId);
  const available = option ? option.available : agent.runtime?.available === true;
  const entries = ((workspace as { runtimes?: { options?: RuntimeEntry[] } }).runtimes?.options ?? []) as readonly RuntimeEntry[];
  const entry = entries.find((candidate) => candidate.runtimeId === runtimeId);
  const missing = option
    ? !option.available && (option.reason === "not_registered" || option.reason === "not_installed")
    : !available && (entry?.state === "not_installed" || (entry?.state === "detected" && !entry.registered));
  const detected = missing ? entries.filter((candidate) => candidate.state === "detected" && !candidate.registered) : [];
  const conversationBusy = isActive(workspace.conversation);
  const notInstalled = missing && entry?.state === "not_installed";

  const [listed, setListed] = useState<Listed | null>(null);
  const [modelId, setModelId] = useState("");
  const [effort, setEffort] = useState("");
  const [loading, setLoading] = useState(false);
  const [saving, setSaving] = useState(false);
  const [loadError, setLoadError] = useState("");
  const [actionError, setActionError] = useState("");
  const [reload, setReload] = useState(0);
  const [change, setChange] = useState<{ scope: string; runtimeId: string; restart: Restart } | null>(null);
  const [enable, setEnable] = useState<{ scope: string; entry: RuntimeEntry; loginSource: "host" | "isolated" } | null>(null);
  const [installPressedFor, setInstallPressedFor] = useState<string | null>(null);
  const offers = accessOffers({ runtimeId, available, missing, notInstalled, entry, agentScope, installPressedFor });
  const loads = useRef(0);
  const live = useRef(scope);
  live.current = scope;

  useEffect(() => {
    const ticket = ++loads.current;
    setListed(null);
    setLoadError("");
    setModelId("");
    setEffort("");
    if (!available || (pi && (!connection || !model.supportsConnectionModels()))) return;
    setLoading(true);
    const ask = pi
      ? model.listConnectionModels(agent.agentId, connection!.id).then((list) => ({ ...list, runtimeId: "pi", connectionId: list.connectionId }))
      : model.listRuntimeModels(runtimeId);
    ask.then(
      (list) => {
        if (ticket !== loads.current) return;
        if (list.runtimeId !== runtimeId) {
          setLoadError(t("ws.runtimeAccess.modelMismatch"));
          return;
        }
        const selectedModelId = list.selectedModelId ?? "";
        const selectedEffort = list.selectedEffort && list.selectedEffort !== "auto" ? list.selectedEffort : "";
        setListed({ scope, runtimeId, connectionId: (list as { connectionId?: string }).connectionId, source: list.source, revision: list.revision, models: list.models, selectedModelId, selectedEffort });
        setModelId(selectedModelId);
        setEffort(selectedEffort);
      },
      (failure: unknown) => ticket === loads.current && setLoadError(noticeText(errorText(failure), t, locale)),
    ).finally(() => ticket === loads.current && setLoading(false));
    // The scope names what the list depends on.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [scope, available, reload, model, locale]);

  const act = async (work: () => Promise<void>) => {
    if (saving) return;
    const askedIn = live.current;
    setSaving(true);
    setActionError("");
    try {
      await work();
    } catch (failure) {
      if (askedIn === live.current) setActionError(noticeText(errorText(failure), t, locale));
    } finally {
      setSaving(false);
    }
  };
  const stale = () => new Error("ws.runtimeAccess.stale");

  const chosen = listed?.models.find((entry) => entry.id === modelId);
  const levels = chosen?.supportedReasoningEfforts ?? [];
  const effortShown = !NO_EFFORT.has(runtimeId) && (!EFFORT_IF_LISTED.has(runtimeId) || levels.length > 0);
  const canApplyModel = !saving && chosen !== undefined && (modelId !== listed?.selectedModelId || effort !== listed?.selectedEffort);

  const applyModel = () =>
    act(async () => {
      if (!listed || listed.scope !== scope || listed.runtimeId !== runtimeId || (pi && listed.connectionId !== connection?.id)) throw stale();
      if (pi) await model.selectConnectionModel(listed.connectionId!, modelId, listed.revision, effort || null);
      else await model.selectRuntimeModel(runtimeId, modelId, listed.revision, effort || undefined);
      setReload((value) => value + 1);
    });

  const confirmChange = () =>
    act(async () => {
      const target = change && options.find((entry) => entry.id === change.runtimeId);
      if (!change || change.runtimeId === runtimeId || change.scope !== scope || !target?.available) throw stale();
      await model.setAgentRuntime(agent, change.runtimeId, change.restart);
      setChange(null);
      setReload((value) => value + 1);
    });

  const confirmEnable = () =>
    act(async () => {
      if (!enable || enable.scope !== scope) throw stale();
      await model.registerLocalRuntime(enable.entry.runtimeId, enable.entry.fingerprint ?? "", workspace.workspaceId, workspace.resourceGeneration, enable.loginSource);
      setEnable(null);
      setReload((value) => value + 1);
    });

  const rescan = () =>
    act(async () => {
      loads.current += 1;
      setListed(null);
      setModelId("");
      await model.detectRuntimes();
      setReload((value) => value + 1);
    });

  const savedLabel = listed?.models.find((entry) => entry.id === listed.selectedModelId)?.label ?? "—";
  const loginSource = pi ? "—" : t(entry?.loginSource === "host" ? "ws.runtimeAccess.host" : "ws.runtimeAccess.isolated");
  const runtimeName = engineName(runtimeId, t, option?.label);
  const targetName = change ? engineName(change.runtimeId, t) : "";
  const shownError = (text: string) =>
    text && (
      <p className="settings-alert" role="alert">
        {text.startsWith("ws.") ? t(text) : text}
      </p>
    );

  return (
    <>
      <div className="inspector-section runtime-access">
        <p>{t("ws.runtimeAccess.bound", { name, runtime: runtimeName })}</p>
        <dl className="inspector-facts">
          <dt>{t("ws.runtimeAccess.model")}</dt>
          <dd>{savedLabel}</dd>
          {effortShown && (
            <>
              <dt>{t("ws.runtimeAccess.effort")}</dt>
              <dd>{listed?.selectedEffort || t("ws.runtimeAccess.auto")}</dd>
            </>
          )}
          <dt>{t("ws.runtimeAccess.loginSource")}</dt>
          <dd>{loginSource}</dd>
        </dl>
        <RuntimeVersionNote runtimeId={runtimeId} binding={runtimeBinding((workspace as { runtimes?: unknown }).runtimes, runtimeId)} />
        {offers.switchHost && entry && (
          <button type="button" className="ui-button" disabled={saving} onClick={() => setEnable({ scope, entry, loginSource: "host" })}>
            {t("ws.runtimeAccess.switchHost")}
          </button>
        )}
        {options.length > 0 && (
          <ColleagueRuntimePicker
            agent={agent}
            options={options}
            saving={saving}
            onApply={(target) => target !== runtimeId && setChange({ scope, runtimeId: target, restart: "keep" })}
          />
        )}
        {missing && !options.some((entry) => entry.available) && <p className="settings-note">{t("ws.runtimeAccess.empty")}</p>}
        {!available && !missing && (
          <p className="settings-alert" role="alert">
            {t("ws.runtimeAccess.unavailable", { runtime: runtimeName })}
          </p>
        )}
        {detected.map((candidate) => (
          <p key={candidate.runtimeId} className="settings-note">
            {t("ws.runtimeAccess.detected", { runtime: engineName(candidate.runtimeId, t, candidate.label) })}{" "}
            <button
              type="button"
              className="ui-button"
              disabled={saving || !candidate.fingerprint}
              onClick={() => setEnable({ scope, entry: candidate, loginSource: candidate.runtimeId === "agy" ? "isolated" : "host" })}
            >
              {t("ws.runtimeAccess.register")}
            </button>
          </p>
        ))}
        {notInstalled && <p className="settings-note">{t("ws.runtimeAccess.missing", { runtime: runtimeName })}</p>}
        {offers.manualGuide && (
          <p className="settings-note">
            {t("ws.runtimes.manualInstall")} <InstallGuideLink runtimeId={runtimeId} text={t("ws.runtimes.manualGuide")} />
          </p>
        )}
        <div className="settings-actions">
          <button type="button" className="ui-button" disabled={saving} onClick={() => void rescan()}>
            {t(saving ? "ws.runtimeAccess.scanning" : "ws.runtimeAccess.rescan")}
          </button>
          {offers.install && (
            <button
              type="button"
              className="ui-button"
              onClick={() => {
                setInstallPressedFor(agentScope);
                openSettings("runtimes");
              }}
            >
              {t("ws.runtimeAccess.install")} ↗
            </button>
          )}
        </div>
      </div>
      {offers.expansionInstall && (
        <p className="settings-note">
          {t("ws.runtimeExpansion.manualInstall")} <InstallGuideLink runtimeId={runtimeId} text={t("ws.runtimeExpansion.instructions")} />
        </p>
      )}
      {/* The picker carries these notes for its choice; without it they stand alone. */}
      {options.length === 0 && <ExpansionNotes runtimeId={runtimeId} />}

      <PermissionTierSection model={model} agent={agent} conversationBusy={conversationBusy} locked={saving} currentTaskTier={currentTaskTier(workspace)} />

      <div className="inspector-section runtime-access-model" role="group" aria-label={t("ws.runtimeAccess.modelTitle")}>
        <strong>{t("ws.runtimeAccess.modelTitle")}</strong>
        {loading && <p className="settings-status">{t("ws.connectionModels.loading")}</p>}
        {!loading && (!listed || listed.models.length === 0) && (
          <p className="settings-alert" role="alert">
            {!available
              ? t("ws.runtimeAccess.bindFirst")
              : pi && !connection
                ? t("ws.connectionModels.connectFirst")
                : pi && !model.supportsConnectionModels()
                  ? t("ws.connectionModels.upgrade")
                  : `${t("ws.runtimeAccess.modelListUnavailable")}${loadError ? ` · ${loadError}` : ""}`}
          </p>
        )}
        {listed && listed.models.length > 0 && (
          <>
            {listed.source === "live" && <p className="settings-note">{t("ws.runtimeExpansion.modelsLive")}</p>}
            {listed.source === "documented" && <p className="settings-note">{t(pi ? "ws.connectionModels.documented" : "ws.runtimes.documentedModels")}</p>}
            <select
              className="runtime-form-select"
              aria-label={t("ws.runtimeAccess.model")}
              value={modelId}
              onChange={(event) => {
                setModelId(event.target.value);
                setEffort(event.target.value === listed.selectedModelId ? listed.selectedEffort : "");
              }}
            >
              <option value="">{t("ws.runtimeAccess.chooseModel")}</option>
              {listed.models.map((choice) => (
                <option key={choice.id} value={choice.id}>
                  {choice.label}
                </option>
              ))}
            </select>
            {chosen && effortShown && levels.length > 0 && (
              <>
                <select className="runtime-form-select" aria-label={t("ws.runtimeAccess.effort")} value={effort} onChange={(event) => setEffort(event.target.value)}>
                  <option value="">{t("ws.runtimeAccess.auto")}</option>
                  {levels.map((level) => (
                    <option key={level} value={level}>
                      {level}
                    </option>
                  ))}
                </select>
                <p className="settings-note">{t(effort ? "ws.runtimeAccess.effortSlow" : "ws.runtimeAccess.autoHint")}</p>
              </>
            )}
            {chosen && effortShown && levels.length === 0 && <p className="settings-note">{t("ws.runtimeAccess.effortUnknown")}</p>}
            <div className="settings-actions">
              <button type="button" className="ui-button ui-button-primary" disabled={!canApplyModel} onClick={() => void applyModel()}>
                {t("ws.runtimeAccess.applyModel")}
              </button>
            </div>
          </>
        )}
        {!change && !enable && shownError(actionError)}
      </div>

      {change && (
        <ModalDialog title={t("ws.runtimeAccess.confirm")} onClose={() => !saving && setChange(null)} closable={!saving}>
          <p>{t("ws.runtimeAccess.target", { name, runtime: targetName })}</p>
          <ExpansionNotes runtimeId={change.runtimeId} />
          <label className="runtime-choice">
            <input type="radio" name="ra-restart" checked={change.restart === "keep"} onChange={() => setChange({ ...change, restart: "keep" })} />
            {t("ws.runtimeAccess.keep")}
          </label>
          <p className="settings-note">{t("ws.runtimeAccess.keepNote", { runtime: targetName })}</p>
          <label className="runtime-choice">
            <input type="radio" name="ra-restart" disabled={conversationBusy} checked={change.restart === "fresh"} onChange={() => setChange({ ...change, restart: "fresh" })} />
            {t("ws.runtimeAccess.fresh")}
          </label>
          <p className="settings-note">{t("ws.runtimeAccess.freshNote", { runtime: targetName })}</p>
          {conversationBusy && <p className="settings-note">{t("ws.runtimeAccess.freshBlocked")}</p>}
          <p className="settings-note">{t("ws.runtimeAccess.oneShot")}</p>
          {shownError(actionError)}
          <div className="dialog-actions">
            <button type="button" className="ui-button" disabled={saving} onClick={() => setChange(null)}>
              {t("ws.cancel")}
            </button>
            <button
              type="button"
              className="ui-button ui-button-primary"
              disabled={saving || change.runtimeId === runtimeId || !options.find((entry) => entry.id === change.runtimeId)?.available || (change.restart === "fresh" && conversationBusy)}
              onClick={() => void confirmChange()}
            >
              {t("ws.runtimeAccess.confirmChange")}
            </button>
          </div>
        </ModalDialog>
      )}

      {enable && (
        <ModalDialog title={t("ws.runtimes.registerTitle", { name: optionLabel({ id: enable.entry.runtimeId, available: true }, locale, t) })} onClose={() => !saving && setEnable(null)} closable={!saving}>
          <p>{t("ws.runtimes.bindLead")}</p>
          <ExpansionNotes runtimeId={enable.entry.runtimeId} />
          {enable.entry.path && <code className="settings-mono">{enable.entry.path}</code>}
          <p className="settings-note">{t("ws.runtimes.registerNote")}</p>
          <fieldset className="settings-login">
            <legend>{t("ws.runtimeAccess.loginSource")}</legend>
            <label className="runtime-choice">
              <input
                type="radio"
                name="ra-login"
                disabled={!loginChoices(enable.entry.runtimeId).host}
                checked={enable.loginSource === "host"}
                onChange={() => setEnable({ ...enable, loginSource: "host" })}
              />
              {t("ws.runtimeAccess.hostRecommendedRuntime", { runtime: engineName(enable.entry.runtimeId, t, enable.entry.label) })}
            </label>
            {loginChoices(enable.entry.runtimeId).isolated && (
              <label className="runtime-choice">
                <input type="radio" name="ra-login" checked={enable.loginSource === "isolated"} onChange={() => setEnable({ ...enable, loginSource: "isolated" })} />
                {t("ws.runtimeAccess.isolated")}
              </label>
            )}
          </fieldset>
          {shownError(actionError)}
          <div className="dialog-actions">
            <button type="button" className="ui-button" disabled={saving} onClick={() => setEnable(null)}>
              {t("ws.cancel")}
            </button>
            <button type="button" className="ui-button ui-button-primary" disabled={saving || !enable.entry.fingerprint} onClick={() => void confirmEnable()}>
              {t("ws.runtimes.register")}
            </button>
          </div>
        </ModalDialog>
      )}
    </>
  );
}

// The tier of the conversation's current task; none without a task.
function currentTaskTier(workspace: WorkspaceView): string | null {
  const conversation = workspace.conversation as { taskId?: unknown; permissionTier?: unknown };
  return typeof conversation.taskId === "string" && conversation.taskId !== "" && typeof conversation.permissionTier === "string" ? conversation.permissionTier : null;
}
