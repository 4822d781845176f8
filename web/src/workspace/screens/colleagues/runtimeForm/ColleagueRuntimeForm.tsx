// A colleague's engine, model and thinking effort, and its permission tier.
// The form holds only the unsaved choice; every write goes through the
// Workspace model, and an engine file runs only after it was confirmed.

import { useEffect, useId, useMemo, useState } from "react";
import { joinList, listNames } from "../../../../i18n/messages";
import type { Restart } from "../../../model/colleagueOperations";
import { isActive } from "../../../model/sendRoad";
import { agentDisplayName } from "../../shared/labels";
import { noticeText } from "../../../../ui/notice/noticeText";
import { applyRuntimeChoice } from "./applyRuntimeChoice";
import { RuntimeVersionNote } from "../../cards/RuntimeVersionNote";
import { runtimeBinding } from "../../cards/versionStatus";
import { PermissionTierSection } from "./PermissionTierSection";
import { RuntimeConfirmDialog } from "./RuntimeConfirmDialog";
import {
  carryEffort,
  changedFields,
  COMPAT_ENGINE,
  effortChoices,
  effortToSend,
  engineName,
  needsConfirmation,
  piMessage,
  presetLoginSource,
  savedSelection,
} from "./runtimeFormRules";
import { useModelOptions } from "./useModelOptions";
import { currentConnection, errorText, type RuntimePartProps } from "./runtimePart";
import "../../cards/cards.css";
import "./runtimeForm.css";
import { useT } from "../../../../i18n/TranslationContext";



interface RuntimeChoice {
  readonly id: string;
  readonly label?: string;
  readonly available?: boolean;
  readonly selectable?: boolean;
  readonly use?: string;
  readonly reason?: string;
}

const PI_VERSION = "1.2.1";
const INHERITED = new Set(["kimi", "copilot", "cursor", "grok"]);
const LEVEL_KEYS = new Set(["auto", "engine-default", "off", "minimal", "low", "medium", "high", "xhigh", "max"]);
const effortKey = (level: string) => (level === "engine-default" ? "ws.rf.effort.engineDefault" : `ws.rf.effort.${level}`);



export function ColleagueRuntimeForm({ model, workspace, agent, openSettings }: RuntimePartProps) {
  const { t, phrase, locale } = useT();
  const own = agent.runtime?.id ?? "";
  const ownLabel = (agent.runtime as { label?: string } | null | undefined)?.label;
  const name = agentDisplayName(agent) || agent.agentId;
  const { connection, revision: connectionsRevision } = currentConnection(workspace);
  const scope = JSON.stringify([workspace.workspaceId, workspace.resourceGeneration, agent.agentId, agent.configRevision, agent.agentEpoch, own, connection?.id ?? null, connectionsRevision]);

  const ids = useId();
  const [engine, setEngine] = useState(own);
  const [modelId, setModelId] = useState("");
  const [effort, setEffort] = useState("auto");
  const [reload, setReload] = useState(0);
  const [initialisedFor, setInitialisedFor] = useState("");
  const [dropped, setDropped] = useState<{ model: string; level: string } | null>(null);
  const [applying, setApplying] = useState(false);
  const [busy, setBusy] = useState(false);
  const [success, setSuccess] = useState("");
  const [error, setError] = useState("");
  const [confirmOpen, setConfirmOpen] = useState(false);
  const [loginSource, setLoginSource] = useState<"host" | "isolated">("host");
  const [restart, setRestart] = useState<Restart>("keep");

  // A new scope (another colleague, a saved change, a new connection) starts over.
  useEffect(() => {
    setEngine(own);
    setInitialisedFor("");
    setDropped(null);
    setError("");
  }, [scope, own]);

  const loadKey = JSON.stringify([scope, engine, reload]);
  const connectionArg = useMemo(() => (connection ? { id: connection.id, defaultModel: connection.defaultModel ?? null } : null), [connection]);
  const load = useModelOptions(model, loadKey, engine, agent.agentId, connectionArg);
  const data = load.state === "ok" ? load.data : null;
  const saved = useMemo(() => (data ? savedSelection(data) : { modelId: "", effort: "auto" }), [data]);
  const chosenModel = data?.models.find((entry) => entry.id === modelId);
  const choices = effortChoices(engine, chosenModel);
  const initialised = initialisedFor === loadKey && data !== null;

  useEffect(() => {
    if (!data || initialisedFor === loadKey) return;
    if (engine === own) {
      const model_ = data.models.find((entry) => entry.id === saved.modelId);
      setModelId(saved.modelId);
      setEffort(effortChoices(engine, model_).length === 0 ? "auto" : saved.effort);
    } else {
      const next = data.models.find((entry) => entry.id === data.defaultModelId) ?? data.models[0];
      const carried = carryEffort(engine, effort, next);
      setModelId(next?.id ?? "");
      setEffort(effortChoices(engine, next).length === 0 ? "auto" : carried.effort);
      setDropped(carried.dropped && next ? { model: next.label, level: carried.dropped } : null);
    }
    setInitialisedFor(loadKey);
  }, [data, loadKey, initialisedFor, engine, own, saved, effort]);

  const options = (workspace.runtimeOptions ?? []) as readonly RuntimeChoice[];
  const option = options.find((entry) => entry.id === engine);
  const use = engine === "pi" || engine === COMPAT_ENGINE ? "ready" : (data?.form?.use ?? option?.use ?? (option?.available === false ? "unavailable" : "ready"));
  const confirmNeeded = needsConfirmation(use);
  const engineChanged = engine !== own;
  const fields = changedFields({ engineChanged, initialised, modelId, effort, saved, hasChoices: choices.length > 0 });
  const piReady = engine !== "pi" || (data?.connectionId !== undefined && data.connectionId === connection?.id && data.models.some((entry) => entry.id === modelId));
  const showModels = initialised && (use === "ready" || confirmNeeded) && engine !== COMPAT_ENGINE && (engine !== "pi" || (data?.models.length ?? 0) > 0);
  const conversationBusy = isActive(workspace.conversation);
  const fieldText = joinList(locale, fields.map((field) => t(`ws.rf.field.${field}`)));
  const canApply =
    !applying && !busy && initialised && piReady && (fields.length > 0 || confirmNeeded) && (use === "ready" || confirmNeeded) && !(engineChanged && engine === COMPAT_ENGINE);

  const failureMessage = (failure: unknown) => {
    const text = errorText(failure);
    return engine === "pi" ? t(piMessage(text)) : noticeText(text, t, locale);
  };

  const apply = async () => {
    if (!canApply || !data) return;
    const askedIn = scope;
    setApplying(true);
    setError("");
    const outcome = await applyRuntimeChoice(
      {
        runtimeId: engine,
        engineChanged,
        modelChanged: fields.includes("model") || fields.includes("effort"),
        modelId,
        effort: effortToSend(engine, effort, chosenModel),
        revision: data.revision,
        ...(confirmNeeded && data.form?.fingerprint
          ? { confirm: { fingerprint: data.form.fingerprint, loginSource: engine === "codex" || engine === "claude" ? loginSource : "host" } }
          : {}),
        connectionId: data.connectionId ?? null,
        restart,
      },
      {
        applyForm: (form, how) => model.applyRuntimeForm(agent, form, how),
        selectConnectionModel: (id, chosen, rev, level) => model.selectConnectionModel(id, chosen, rev, level),
      },
    );
    setApplying(false);
    if (outcome.kind === "applied") {
      setConfirmOpen(false);
      setSuccess(t("ws.rf.appliedNext"));
      setReload((value) => value + 1);
    } else if (outcome.kind === "partial") {
      // The engine did change: show what was not saved even though the scope moved on.
      setConfirmOpen(false);
      setError(t("ws.rf.partial", { reason: noticeText(outcome.reason, t, locale) }));
      setReload((value) => value + 1);
    } else if (askedIn === scope) {
      setError(failureMessage(outcome.error));
    }
  };

  const startApply = () => {
    if (!canApply) return;
    if (confirmNeeded || engineChanged) {
      setRestart("keep");
      setLoginSource(presetLoginSource(engine, use, data?.form ? (data.form as { loginSource?: string }).loginSource : undefined));
      setConfirmOpen(true);
    } else void apply();
  };

  const revert = () => {
    setEngine(own);
    setModelId(saved.modelId);
    setEffort(saved.effort);
    setDropped(null);
    setError("");
  };

  const refreshPi = async () => {
    setBusy(true);
    try {
      await model.refresh();
      setReload((value) => value + 1);
    } catch (failure) {
      setError(t(piMessage(errorText(failure))));
    } finally {
      setBusy(false);
    }
  };

  const recheck = async () => {
    setBusy(true);
    try {
      await model.detectRuntimes();
    } catch (failure) {
      setError(failureMessage(failure));
    } finally {
      setBusy(false);
      setReload((value) => value + 1);
    }
  };

  const statusText = (() => {
    if (engine === "pi" || engine === COMPAT_ENGINE) return null;
    const version = data?.form?.version ?? null;
    if (use === "confirm_update") return version ? t("ws.rf.formStatus.confirmUpdate", { version }) : t("ws.rf.formStatus.confirmUpdateUnknown");
    if (use === "confirm_first_use") return t("ws.rf.formStatus.confirmFirstUse");
    if (use === "unavailable") {
      const reason = (data?.form as { unavailableReason?: string } | undefined)?.unavailableReason ?? option?.reason ?? "unknown";
      return t("ws.rf.status.unavailable", { reason: t(`ws.rf.reason.${reason}`) });
    }
    return t(`ws.rf.status.${use}`);
  })();
  const unavailableReason = (data?.form as { unavailableReason?: string } | undefined)?.unavailableReason ?? option?.reason;
  const sharedWith = data?.form?.sharedWith ?? [];

  const engineList = options.filter((entry) => entry.id !== COMPAT_ENGINE || own === COMPAT_ENGINE);
  if (own && !engineList.some((entry) => entry.id === own)) engineList.push({ id: own, label: ownLabel });

  return (
    <>
      <details className="inspector-section runtime-form" open>
        <summary>
          {phrase("engine")} · {engineName(own, t, ownLabel)}
        </summary>
        <div className="runtime-form-card" aria-label={t("ws.rf.title")} role="group">
          <label className="runtime-form-field" htmlFor={`${ids}-engine`}>
            {t("ws.rf.engine")}
          </label>
          <select
            id={`${ids}-engine`}
            className="runtime-form-select"
            value={engine}
            disabled={applying}
            onChange={(event) => {
              setEngine(event.target.value);
              setSuccess("");
              setError("");
              setDropped(null);
            }}
          >
            {engineList.map((entry) => {
              // Only an option the Core calls selectable or available can be chosen.
              const blocked = entry.id !== own && entry.selectable !== true && entry.available !== true;
              return (
                <option key={entry.id} value={entry.id} disabled={blocked}>
                  {engineName(entry.id, t, entry.label)}
                  {blocked ? ` · ${t("ws.rf.status.unavailable", { reason: t(`ws.rf.reason.${entry.reason ?? "unknown"}`) })}` : ""}
                </option>
              );
            })}
          </select>
          <p className="runtime-form-status">
            {statusText && <span className="settings-chip">{statusText}</span>}
            {engine !== "pi" && data?.form?.version && <span> {t("ws.rf.version", { version: data.form.version })}</span>}
            {engine === "pi" && <span className="settings-chip">{phrase("piAvailable")}</span>}
          </p>
          {INHERITED.has(engine) && <p className="settings-note">{t("ws.runtimeExpansion.extensionsInherited")}</p>}
          {engine === "pi" && (
            <>
              <p className="settings-note">{t(connection ? "ws.rf.piModels" : "ws.rf.piNoConnection")}</p>
              <div className="settings-actions">
                <button type="button" className="ui-button" onClick={() => openSettings("connections")}>
                  {t("ws.rf.piConnections")}
                </button>
                <button
                  type="button"
                  className="ui-button"
                  disabled={!connection || !model.supportsConnectionModels() || busy}
                  onClick={() => void refreshPi()}
                >
                  {t("ws.rf.piRefreshModels")}
                </button>
              </div>
            </>
          )}
          {load.state === "loading" && <p className="settings-status">{t("ws.rf.modelsLoading")}</p>}
          {load.state === "error" && (
            <p className="settings-alert" role="alert">
              {engine === "pi" ? t(piMessage(load.message)) : t("ws.rf.modelsFailed", { reason: noticeText(load.message, t, locale) })}
            </p>
          )}
          {showModels && data && (
            <>
              <label className="runtime-form-field" htmlFor={`${ids}-model`}>
                {t("ws.rf.model")}
              </label>
              <select
                id={`${ids}-model`}
                className="runtime-form-select"
                value={modelId}
                disabled={applying}
                onChange={(event) => {
                  const next = data.models.find((entry) => entry.id === event.target.value);
                  const carried = carryEffort(engine, effort, next);
                  setModelId(event.target.value);
                  setEffort(effortChoices(engine, next).length === 0 ? "auto" : carried.effort);
                  setDropped(carried.dropped && next ? { model: next.label, level: carried.dropped } : null);
                  setSuccess("");
                }}
              >
                {data.models.length === 0 && <option value="">{t("ws.rf.modelEngineDefault")}</option>}
                {data.models.map((entry) => (
                  <option key={entry.id} value={entry.id}>
                    {entry.label}
                  </option>
                ))}
              </select>
              {data.source === "engine_default" && <p className="settings-note">{t("ws.rf.modelsAfterConfirm")}</p>}
              {data.source === "official" && confirmNeeded && <p className="settings-note">{t("ws.rf.modelsOfficial")}</p>}
              {data.source === "live" && <p className="settings-note">{t("ws.rf.modelsLive")}</p>}
              {choices.length > 0 ? (
                <>
                  <label className="runtime-form-field" htmlFor={`${ids}-effort`}>
                    {t("ws.rf.effort")}
                  </label>
                  <select
                    id={`${ids}-effort`}
                    className="runtime-form-select"
                    value={effort}
                    disabled={applying}
                    onChange={(event) => setEffort(event.target.value)}
                  >
                    {choices.map((level) => (
                      <option key={level} value={level}>
                        {LEVEL_KEYS.has(level) ? t(effortKey(level)) : level}
                      </option>
                    ))}
                  </select>
                </>
              ) : (
                <p className="settings-note">{t("ws.rf.effortNone")}</p>
              )}
              {dropped && (
                <p className="settings-note" role="status">
                  {t("ws.rf.effortDropped", { model: dropped.model, level: dropped.level })}
                </p>
              )}
              {engine !== "pi" && sharedWith.length > 0 && (
                <p className="settings-note">
                  {t("ws.rf.shared", { engine: engineName(engine, t), names: listNames(locale, sharedWith.map((entry) => entry.displayName)) })}
                </p>
              )}
            </>
          )}
          {(use === "unavailable" || use === "detecting") && (
            <div className="settings-actions">
              <button type="button" className="ui-button" disabled={busy} onClick={() => void recheck()}>
                {t(busy ? "ws.rf.status.detecting" : "ws.rf.recheck")}
              </button>
              {unavailableReason === "not_installed" && (
                <button type="button" className="ui-button" onClick={() => openSettings("runtimes")}>
                  {t("ws.rf.install")} ↗
                </button>
              )}
            </div>
          )}
          <details>
            <summary>{phrase("details")}</summary>
            {engine === "pi" ? (
              <p className="settings-note">
                {phrase("piDetails")} (Tavo {PI_VERSION})
              </p>
            ) : (
              <>
                {data?.form?.path && <code className="settings-mono">{data.form.path}</code>}
                <RuntimeVersionNote runtimeId={engine} binding={runtimeBinding((workspace as { runtimes?: unknown }).runtimes, engine)} />
              </>
            )}
          </details>
          <div className="runtime-form-footer">
            {fields.length > 0 ? (
              <span className="settings-chip">{t("ws.rf.unsaved", { fields: fieldText })}</span>
            ) : (
              !confirmNeeded && <span className="settings-note">{t("ws.rf.saved")}</span>
            )}
            {fields.length > 0 && (
              <button type="button" className="ui-button" disabled={applying} onClick={revert}>
                {phrase("revert")}
              </button>
            )}
            <button type="button" className="ui-button ui-button-primary" disabled={!canApply} onClick={startApply}>
              {t(applying ? "ws.rf.applying" : "ws.rf.apply")}
            </button>
          </div>
          {engineChanged && <p className="settings-note">{t("ws.rf.untilApplied", { name, engine: engineName(own, t, ownLabel) })}</p>}
          {success && (
            <p className="settings-success" role="status">
              {success}
            </p>
          )}
          {error && !confirmOpen && (
            <p className="settings-alert" role="alert">
              {error}
            </p>
          )}
        </div>
      </details>

      <PermissionTierSection model={model} agent={agent} conversationBusy={conversationBusy} locked={applying || busy} />

      {confirmOpen && (
        <RuntimeConfirmDialog
          engine={engineName(engine, t, option?.label)}
          runtimeId={engine}
          name={name}
          use={use}
          engineChanged={engineChanged}
          fields={fieldText}
          version={data?.form?.version ?? null}
          path={data?.form?.path ?? null}
          loginSource={loginSource}
          onLoginSource={setLoginSource}
          restart={restart}
          onRestart={setRestart}
          freshBlocked={conversationBusy}
          applying={applying}
          canApply={canApply || applying}
          error={error}
          onConfirm={() => void apply()}
          onClose={() => !applying && setConfirmOpen(false)}
        />
      )}
    </>
  );
}
