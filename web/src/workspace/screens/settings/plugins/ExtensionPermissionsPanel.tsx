// Tool sources for a workspace, or the ones assigned to a colleague. Every
// change is proposed to the Core first and takes effect only when confirmed.

import { useCallback, useEffect, useRef, useState } from "react";
import type { ExtensionSource } from "../../../core/extensionView";
import type { AgentScope } from "../../../model/extensionOperations";
import type { WorkspaceModel } from "../../../model/WorkspaceModel";
import "../features/features.css";
import { anyUnsaved, canReviewChange, changeFor, draftOf, failedWrite, INITIAL_PANEL, isLocked, withDraft, withView, type PanelState } from "./extensionDrafts";
import { useT } from "../../../../i18n/TranslationContext";

export interface PanelActivity {
  readonly busy: boolean;
  readonly drafts: boolean;
}

export interface ExtensionPermissionsPanelProps {
  readonly model: WorkspaceModel;
  readonly workspaceId: string;
  readonly generation: string;
  readonly agent?: AgentScope;
  readonly reviewOpen?: boolean;
  // A review decision changed this source: reload it, keeping the other drafts.
  readonly reloadSource?: { readonly sourceId: string; readonly serial: number } | null;
  readonly onDirty?: (dirty: boolean) => void;
  readonly onActivity?: (activity: PanelActivity) => void;
}

const OUTCOMES = new Set(["server_reported_success", "tool_error", "denied", "outcome_unknown"]);
const STALE_CALLS = new Set(["mcp_schema_stale", "mcp_source_stale"]);

function statusKey(source: ExtensionSource): string {
  if (source.callable) return "ws.extensions.callable";
  return source.status === "unavailable" ? "ws.extensions.unavailableSource" : `ws.extensions.${source.status}`;
}

export function ExtensionPermissionsPanel(props: ExtensionPermissionsPanelProps) {
  const { t, locale } = useT();
  const { model, workspaceId, generation, agent } = props;
  const mode = agent ? "agent" : "workspace";
  const supported = model.supportsExtensions();
  const [state, setState] = useState<PanelState>(INITIAL_PANEL);
  const scope = `${workspaceId}|${generation}|${agent?.agentId ?? ""}|${agent?.agentEpoch ?? ""}`;
  const version = useRef(0);
  const live = useRef({ scope, state });
  live.current = { scope, state };

  // An answer counts only for the scope and request it was asked in.
  const run = useCallback(
    async <T,>(ask: () => Promise<T>, apply: (answer: T, state: PanelState) => PanelState, fail: (state: PanelState) => PanelState) => {
      const ticket = ++version.current;
      const asked = live.current.scope;
      try {
        const answer = await ask();
        if (ticket === version.current && asked === live.current.scope) setState((current) => apply(answer, current));
      } catch {
        if (ticket === version.current && asked === live.current.scope) setState(fail);
      }
    },
    [],
  );

  const load = useCallback(
    (keepOthersBut?: string) => {
      setState((current) => ({ ...current, loading: true, notice: keepOthersBut ? current.notice : null }));
      void run(
        () => model.extensions(workspaceId, generation, agent),
        (view, current) => withView(current, view, mode, keepOthersBut),
        (current) => ({ ...current, loading: false, unknown: true, notice: "ws.extensions.loadFailed" }),
      );
    },
    // The agent scope is part of `scope`.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [model, run, scope, mode],
  );

  useEffect(() => {
    version.current += 1;
    setState(INITIAL_PANEL);
    if (supported) load();
  }, [load, supported]);

  useEffect(() => {
    if (props.reloadSource) load(props.reloadSource.sourceId);
  }, [props.reloadSource, load]);

  const reviewOpen = props.reviewOpen ?? false;
  const shown: PanelState = { ...state, reviewOpen };
  const locked = isLocked(shown, supported);
  const drafts = anyUnsaved(state, mode);
  const { onDirty, onActivity } = props;
  useEffect(() => onDirty?.(drafts), [drafts, onDirty]);
  const busy = state.loading || state.saving || state.unknown || state.proposal !== null;
  useEffect(() => onActivity?.({ busy, drafts }), [busy, drafts, onActivity]);

  const propose = (source: ExtensionSource) => {
    if (!state.view || !canReviewChange(shown, source, mode, supported)) return;
    const view = state.view;
    setState((current) => ({ ...current, saving: true, notice: null }));
    void run(
      () => model.proposeExtensions(changeFor(source, draftOf(state, source, mode), view), view.revision, workspaceId, generation),
      (proposal, current) => ({ ...current, saving: false, proposal }),
      failedWrite,
    );
  };

  const answer = (approved: boolean) => {
    const proposal = state.proposal;
    if (!proposal) return;
    setState((current) => ({ ...current, saving: true }));
    void run(
      () => model.approveExtensions(proposal, approved),
      (view, current) => ({
        ...withView(current, view, mode, String(proposal.change.sourceId)),
        notice: approved ? "ws.extensions.saved" : null,
      }),
      failedWrite,
    );
  };

  const edit = (source: ExtensionSource, change: { enabled?: boolean; tool?: string; on?: boolean }) => {
    const draft = draftOf(state, source, mode);
    let tools = draft.allowedTools;
    if (change.tool) tools = change.on ? [...tools, change.tool] : tools.filter((tool) => tool !== change.tool);
    setState((current) => withDraft({ ...current, reviewOpen }, source, mode, { enabled: change.enabled ?? draft.enabled, allowedTools: tools }, supported));
  };

  if (!supported) return <p className="settings-note">{t("ws.extensions.unavailable")}</p>;
  const view = state.view;
  const proposed = state.proposal ? view?.sources.find((source) => source.sourceId === state.proposal!.change.sourceId) : undefined;
  const proposedTools = (state.proposal?.change.allowedTools ?? []) as string[];
  return (
    <section className="settings-section extensions-panel" aria-label={t(agent ? "ws.extensions.assignmentTitle" : "ws.extensions.title")}>
      <div className="settings-actions">
        <button type="button" className="ui-button" disabled={state.loading || state.saving || reviewOpen || state.proposal !== null} onClick={() => load()}>
          {t("ws.extensions.reload")}
        </button>
      </div>
      <p className="settings-note">{t(model.supportsExtensionManager() ? "ws.extensions.managerNote" : "ws.extensions.note")}</p>
      <p className="settings-note">{t("ws.extensions.timing")}</p>
      {state.loading && <p className="settings-status">{t("ws.extensions.loading")}</p>}
      {state.notice &&
        (state.notice === "ws.extensions.saved" ? (
          <p className="settings-success" role="status">
            {t(state.notice)}
          </p>
        ) : (
          <p className="settings-alert" role="alert">
            {t(state.notice)}
          </p>
        ))}
      {view?.readOnly && <p className="settings-note">{t("ws.extensions.readOnly")}</p>}
      {view && view.sources.length === 0 && <p className="settings-status">{t("ws.extensions.empty")}</p>}
      <ul className="settings-list">
        {view?.sources.map((source) => {
          const draft = draftOf(state, source, mode);
          const spaceOff = mode === "agent" && !source.workspaceEnabled;
          const lastCall = source.lastCall as { toolId?: string; outcome?: string; at?: string | number; durationMs?: number; code?: string } | undefined;
          const toolName = (id?: string) => source.tools.find((tool) => tool.toolId === id)?.name ?? id ?? "";
          return (
            <li key={source.sourceId} className="settings-item extension-source">
              <div className="settings-item-head">
                <strong>{source.name}</strong>
                <span className="settings-pill">{t(statusKey(source))}</span>
              </div>
              <p className="settings-note">
                {t(`ws.extensions.${source.kind}`)} · {source.transport}
              </p>
              {source.description && <p>{source.description}</p>}
              {source.executableSummary && <code className="settings-mono">{source.executableSummary}</code>}
              {lastCall && (
                <details>
                  <summary>{t("ws.extensions.lastCall")}</summary>
                  <p>
                    {toolName(lastCall.toolId)} · {OUTCOMES.has(lastCall.outcome ?? "") ? t(`ws.extensions.outcome.${lastCall.outcome}`) : lastCall.outcome}
                  </p>
                  <p className="settings-note">
                    {lastCall.at !== undefined ? new Date(lastCall.at).toLocaleString(locale) : ""} · {lastCall.durationMs ?? 0} ms
                  </p>
                  {lastCall.code && <p className="settings-alert">{t(STALE_CALLS.has(lastCall.code) ? "ws.extensions.callStale" : "ws.extensions.callFailed")}</p>}
                </details>
              )}
              <label className="settings-switch">
                <input
                  type="checkbox"
                  checked={draft.enabled}
                  disabled={locked || (spaceOff && !draft.enabled)}
                  onChange={(event) => edit(source, { enabled: event.target.checked })}
                />
                {t(agent ? "ws.extensions.agentSwitch" : "ws.extensions.workspaceSwitch")}
              </label>
              {spaceOff && <p className="settings-note">{t("ws.extensions.spaceFirst")}</p>}
              <fieldset className="extension-tools" disabled={locked || spaceOff}>
                <legend>{t("ws.extensions.tools")}</legend>
                {source.tools.length === 0 && <p className="settings-note">{t("ws.extensions.noTools")}</p>}
                {[...source.tools]
                  .sort((a, b) => a.toolId.localeCompare(b.toolId))
                  .map((tool) => (
                    <label key={tool.toolId} title={tool.description}>
                      <input
                        type="checkbox"
                        checked={draft.allowedTools.includes(tool.toolId)}
                        disabled={mode === "agent" && !source.allowedTools.includes(tool.toolId)}
                        onChange={(event) => edit(source, { tool: tool.toolId, on: event.target.checked })}
                      />
                      {tool.name}
                    </label>
                  ))}
              </fieldset>
              <div className="settings-actions">
                <span className="settings-note">
                  {t("ws.extensions.selected", { count: draft.allowedTools.length })}
                  {!agent && ` · ${t("ws.extensions.colleagues", { count: source.assignedAgentCount })}`}
                </span>
                <button type="button" className="ui-button ui-button-primary" disabled={!canReviewChange(shown, source, mode, supported)} onClick={() => propose(source)}>
                  {t("ws.extensions.review")}
                </button>
              </div>
            </li>
          );
        })}
      </ul>
      {state.proposal && (
        <div role="group" className="settings-card-block extension-proposal" aria-label={t("ws.extensions.confirmTitle")}>
          <strong>{t("ws.extensions.confirmTitle")}</strong>
          <p>
            {proposed?.name ?? String(state.proposal.change.sourceId)} · {t(state.proposal.change.enabled ? "ws.extensions.enabled" : "ws.extensions.disabled")} ·{" "}
            {t("ws.extensions.selected", { count: proposedTools.length })}
          </p>
          <ul>
            {proposedTools.map((tool) => (
              <li key={tool}>{proposed?.tools.find((entry) => entry.toolId === tool)?.name ?? tool}</li>
            ))}
          </ul>
          <div className="settings-actions">
            <button type="button" className="ui-button" disabled={state.saving} onClick={() => answer(false)}>
              {t("ws.extensions.cancel")}
            </button>
            <button type="button" className="ui-button ui-button-primary" disabled={state.saving} onClick={() => answer(true)}>
              {t("ws.extensions.confirm")}
            </button>
          </div>
        </div>
      )}
    </section>
  );
}
