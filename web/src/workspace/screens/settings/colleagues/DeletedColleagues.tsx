// The settings dialog's colleagues page: the active colleagues and the
// deleted ones, each deleted one with its restore.

import { useRef, useState, type KeyboardEvent } from "react";
import type { AgentRecord } from "../../../core/workspaceView";
import type { WorkspaceModelView } from "../../../model/modelView";
import type { WorkspaceModel } from "../../../model/WorkspaceModel";
import { agentDisplayName, agentTitle } from "../../shared/labels";
import "../../../../ui/controls/controls.css";
import "./deletedColleagues.css";
import { useT } from "../../../../i18n/TranslationContext";

export interface DeletedColleaguesProps {
  readonly model: Pick<WorkspaceModel, "setAgentArchived" | "supportsAgentArchive">;
  readonly view: WorkspaceModelView;
}

type Tab = "colleagues" | "deleted";
const TABS: readonly Tab[] = ["colleagues", "deleted"];

interface ArchivedFields {
  readonly archivedAt?: unknown;
  readonly pausedScheduleCount?: unknown;
}

function archivedTime(agent: AgentRecord, locale: string): string {
  const at = (agent as ArchivedFields).archivedAt;
  const time = typeof at === "string" ? Date.parse(at) : Number.NaN;
  return Number.isFinite(time) ? new Intl.DateTimeFormat(locale, { dateStyle: "medium", timeStyle: "short" }).format(time) : "—";
}

export function DeletedColleagues({ model, view }: DeletedColleaguesProps) {
  const { t, locale, phrase } = useT();
  const [tab, setTab] = useState<Tab>("deleted");
  const [restoring, setRestoring] = useState(false);
  const [status, setStatus] = useState("");
  const tabs = useRef<Record<string, HTMLButtonElement | null>>({});
  const colleagues = (view.workspace?.agents ?? []).filter((agent) => agent.kind === "colleague");
  const active = colleagues.filter((agent) => agent.state === "active");
  const deleted = colleagues.filter((agent) => agent.state === "archived");
  const shown = tab === "deleted" ? deleted : active;

  const choose = (next: Tab) => {
    setTab(next);
    tabs.current[next]?.focus();
  };
  const onKey = (event: KeyboardEvent) => {
    const index = TABS.indexOf(tab);
    const targets: Record<string, number> = { ArrowRight: (index + 1) % 2, ArrowLeft: (index + 1) % 2, Home: 0, End: 1 };
    if (!(event.key in targets)) return;
    event.preventDefault();
    choose(TABS[targets[event.key]!]!);
  };
  const restore = async (agent: AgentRecord, name: string) => {
    setRestoring(true);
    try {
      await model.setAgentArchived(agent, false);
      setStatus(phrase("restored", { name }));
    } catch {
      setStatus(phrase("archiveFailed"));
    } finally {
      setRestoring(false);
    }
  };

  return (
    <section className="deleted-colleagues">
      <div role="tablist" className="deleted-colleagues-tabs" onKeyDown={onKey}>
        {TABS.map((id) => (
          <button
            key={id}
            ref={(element) => {
              tabs.current[id] = element;
            }}
            type="button"
            role="tab"
            aria-selected={tab === id}
            tabIndex={tab === id ? 0 : -1}
            className="settings-button settings-button-quiet"
            onClick={() => choose(id)}
          >
            {phrase(id === "deleted" ? "deleted" : "colleagues")} · {id === "deleted" ? deleted.length : active.length}
          </button>
        ))}
      </div>
      {tab === "deleted" && <p className="settings-status">{phrase("restoreNote")}</p>}
      {status && (
        <p className="settings-status" role="status">
          {status}
        </p>
      )}
      {shown.length === 0 ? (
        <p className="settings-status">{phrase(tab === "deleted" ? "deletedEmpty" : "empty")}</p>
      ) : (
        <ul className="deleted-colleagues-list">
          {shown.map((agent) => {
            const name = agentDisplayName(agent) || agent.agentId;
            const paused = (agent as ArchivedFields).pausedScheduleCount;
            return (
              <li key={agent.agentId} className="deleted-colleagues-row">
                <span>
                  <strong>{name}</strong> <span className="settings-status">{agentTitle(agent, locale) || t("ws.role.colleague")}</span>
                </span>
                {tab === "deleted" && (
                  <>
                    <span className="settings-status">
                      {archivedTime(agent, locale)} · {phrase("keptConversation")}
                      {typeof paused === "number" && paused > 0 ? ` · ${phrase("pausedCount", { n: paused })}` : ""}
                    </span>
                    <button type="button" className="settings-button" disabled={restoring || !model.supportsAgentArchive()} onClick={() => void restore(agent, name)}>
                      {phrase("restore")}
                    </button>
                  </>
                )}
              </li>
            );
          })}
        </ul>
      )}
    </section>
  );
}
