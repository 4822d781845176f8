// A plain view of the loaded Workspace: its name, its colleagues and the
// selected conversation. The full main screen takes its place later.

import { useEffect, useSyncExternalStore } from "react";
import type { Translate } from "../../i18n/translator";
import type { HistoryEntry } from "../core/conversation";
import type { AgentRecord } from "../core/workspaceView";
import type { WorkspaceModel } from "../model/WorkspaceModel";
import { messageText } from "./messageText";

export interface WorkspaceLoadedViewProps {
  readonly model: WorkspaceModel;
  readonly root: string;
  readonly t: Translate;
  readonly notice: string | null;
  readonly onReconnect: () => void;
}

function agentName(agent: AgentRecord): string {
  const identity = (agent as { identity?: { displayName?: unknown } }).identity;
  const name = typeof identity?.displayName === "string" ? identity.displayName.trim() : "";
  return name || agent.agentId;
}

function entryText(entry: HistoryEntry): string | null {
  if (entry.role === "user") return entry.content;
  if (entry.role === "assistant") return entry.text;
  return null;
}

export function WorkspaceLoadedView({ model, root, t, notice, onReconnect }: WorkspaceLoadedViewProps) {
  const view = useSyncExternalStore(model.subscribe, model.getSnapshot);
  useEffect(() => model.watchStaleConversation(), [model]);

  const label = view.directory?.workspaces.find((entry) => entry.workspaceId === view.workspaceId)?.label;
  const history = view.workspace?.conversation.history.slice(view.localHistoryStart) ?? [];

  return (
    <main className="workspace-loaded" data-workspace-id={view.workspaceId ?? ""}>
      {notice && (
        <div className="workspace-notice" role="alert">
          <span>{t(notice)}</span>
          <button type="button" className="workspace-button" onClick={onReconnect}>
            {t("ws.reconnect")}
          </button>
        </div>
      )}
      <header className="workspace-header">
        <h1 className="workspace-title">{label || view.workspaceId || "Tavo"}</h1>
        <span className="workspace-root-path" title={root}>
          {root}
        </span>
      </header>
      <div className="workspace-body">
        <nav className="workspace-roster" aria-label={t("ws.roster.colleagues")}>
          <ul>
            {view.roster.map((agent) => (
              <li key={agent.agentId}>
                <button
                  type="button"
                  aria-current={agent.agentId === view.agentId ? "true" : undefined}
                  disabled={view.loading}
                  onClick={() => void model.selectAgent(agent.agentId)}
                >
                  {agentName(agent)}
                </button>
              </li>
            ))}
          </ul>
        </nav>
        <section className="workspace-conversation" aria-busy={view.loading}>
          {view.error && (
            <p className="workspace-error" role="alert">
              {messageText(t, view.error)}
            </p>
          )}
          {view.syncNotice && <p className="workspace-sync">{t(view.syncNotice)}</p>}
          <ol className="workspace-messages">
            {history.map((entry, index) => {
              const text = entryText(entry);
              return text === null ? null : (
                <li key={index} className={`workspace-message workspace-message-${entry.role}`}>
                  {text}
                </li>
              );
            })}
          </ol>
        </section>
      </div>
    </main>
  );
}
