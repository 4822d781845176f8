// The Workspace inspector: what the selected colleague's conversation is
// doing, which tools it used, what it cost, and what waits for the user.

import type { WorkspaceModelView } from "../../model/modelView";
import { useOverview } from "../colleagues/overviewStore";
import { taskStatus } from "../../model/workspaceActivity";
import { ColleagueAvatar } from "../shared/ColleagueAvatar";
import { agentDisplayName, runtimeLabel } from "../shared/labels";
import type { InspectorSlotProps } from "../shared/slotProps";
import { useT } from "../../../i18n/TranslationContext";

const RECENT_TOOLS = 8;

interface ConversationFields {
  readonly taskId?: unknown;
  readonly taskState?: unknown;
  readonly state?: unknown;
  readonly objective?: unknown;
  readonly usage?: { readonly inputTokens?: unknown; readonly outputTokens?: unknown };
}

/** Distinct tool names of the assistant entries, the last eight in order of first use. */
export function recentTools(history: readonly unknown[]): string[] {
  const seen: string[] = [];
  for (const entry of history as readonly { role?: unknown; tools?: unknown }[]) {
    if (entry.role !== "assistant" || !Array.isArray(entry.tools)) continue;
    for (const tool of entry.tools) {
      const name = typeof tool === "string" ? tool : typeof (tool as { name?: unknown })?.name === "string" ? (tool as { name: string }).name : "";
      if (name !== "" && !seen.includes(name)) seen.push(name);
    }
  }
  return seen.slice(-RECENT_TOOLS);
}

function modelName(view: WorkspaceModelView): string {
  const connections = view.workspace?.connections;
  if (!connections) return "";
  const activeId = (view.workspace as { activeConnectionId?: unknown }).activeConnectionId;
  const id = typeof activeId === "string" ? activeId : connections.defaultConnectionId;
  const entry = connections.connections.find((connection) => connection.id === id) as { defaultModel?: unknown } | undefined;
  return typeof entry?.defaultModel === "string" ? entry.defaultModel : "";
}

const count = (value: unknown) => (typeof value === "number" && Number.isFinite(value) ? value : 0);

export function WorkspaceInspector({ model, view, onClose }: InspectorSlotProps) {
  const { t, locale } = useT();
  const { overview } = useOverview(model, view.workspace);
  const workspace = view.workspace;
  const agent = workspace?.agents.find((entry) => entry.agentId === view.agentId);
  const header = (
    <header className="inspector-head">
      <h2>{t("vg.inspector")}</h2>
      <button type="button" className="inspector-close" aria-label={t("vg.inspector.close")} onClick={onClose}>
        ×
      </button>
    </header>
  );
  if (!workspace || !agent) {
    return (
      <section className="inspector">
        {header}
        <p className="inspector-note">{t("vg.context.empty")}</p>
      </section>
    );
  }
  const conversation = workspace.conversation as unknown as ConversationFields;
  const waiting = overview.waiting.filter((record) => record.agentId === agent.agentId);
  const status = taskStatus(conversation.taskState ?? conversation.state);
  let state: string;
  if (waiting.length > 0) state = t("vg.approval");
  else if (!conversation.taskId && conversation.state === "idle") state = t("vg.idle");
  else state = t(`ws.tasks.status.${status}`);
  const tools = recentTools(workspace.conversation.history);
  const tokens = count(conversation.usage?.inputTokens) + count(conversation.usage?.outputTokens);
  const first = overview.waiting[0];

  return (
    <section className="inspector">
      {header}
      <p className="inspector-identity">
        <ColleagueAvatar agent={agent} large />
        <strong>{agentDisplayName(agent) || agent.agentId}</strong>
        <span className="inspector-state" data-running={status === "running" || status === "accepted" ? "true" : undefined}>
          {state}
        </span>
      </p>
      {typeof conversation.objective === "string" && conversation.objective !== "" && <p>{conversation.objective}</p>}
      <h3 className="inspector-heading">{t("vg.tools")}</h3>
      {tools.length === 0 ? <p className="inspector-note">{t("vg.tools.empty")}</p> : <p className="inspector-tools">{tools.join(" · ")}</p>}
      <dl className="inspector-facts">
        <dt>{t("vg.usage")}</dt>
        <dd>{new Intl.NumberFormat(locale).format(tokens)}</dd>
        <dt>{t("vg.model")}</dt>
        <dd>{modelName(view) || t("vg.none")}</dd>
        <dt>{t("ws.settings.page.runtimes")}</dt>
        <dd>{runtimeLabel(agent) || "—"}</dd>
      </dl>
      {waiting.length > 0 && first && (
        <p className="inspector-waiting">
          ! {t("vg.approval")} · {waiting[0]!.title}{" "}
          <button type="button" className="ui-button" onClick={() => void model.selectAgent(first.agentId)}>
            {t("ws.await.open")}
          </button>{" "}
          · {waiting.length}
        </p>
      )}
    </section>
  );
}
