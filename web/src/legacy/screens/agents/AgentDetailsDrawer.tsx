// A colleague's public card in a side drawer: who it is, its conversations
// and folder, and the way to its profile editor. Viewing grants nothing.

import { useEffect, useRef, type ReactNode } from "react";
import { agentDisplayName, agentSubtitle, isRootAgent } from "../../../ui/portrait/agentNames";
import { AgentPortrait } from "../../../ui/portrait/AgentPortrait";
import type { AgentEntry } from "../../model/agents/agentRecords";
import type { WindowLocale } from "../../model/window/LegacyWindowModel";
import { localTexts } from "../../model/window/localTexts";
import { DETAILS_TEXTS } from "./detailsTexts";
import { holdDrawerFocus } from "./drawerFocus";
import "./agents.css";

export interface AgentDetailsDrawerProps {
  readonly agent: AgentEntry;
  readonly locale: WindowLocale;
  readonly historyCount: number;
  readonly onClose: () => void;
  readonly onHistory: () => void;
  readonly onManage: () => void;
  // The colleague's schedules, when it has its own.
  readonly schedules?: ReactNode;
}

export default function AgentDetailsDrawer({ agent, locale, historyCount, onClose, onHistory, onManage, schedules }: AgentDetailsDrawerProps) {
  const texts = localTexts(DETAILS_TEXTS, locale);
  const backdrop = useRef<HTMLDivElement>(null);
  const drawer = useRef<HTMLElement>(null);
  const close = useRef(onClose);
  close.current = onClose;
  useEffect(() => holdDrawerFocus({ backdrop: backdrop.current!, drawer: drawer.current!, onEscape: () => close.current() }), []);

  const name = agentDisplayName(agent);
  const subtitle = agentSubtitle(agent);
  const bio = agent.identity?.bio?.trim() || agent.description?.trim() || "";
  const traits = agent.identity?.traits ?? [];
  const editable = agent.allowedActions?.includes("edit_profile") ?? false;
  return (
    <div ref={backdrop} className="agent-drawer-backdrop" onMouseDown={(event) => event.target === event.currentTarget && onClose()}>
      <aside ref={drawer} className="agent-drawer" role="dialog" aria-modal="true" aria-label={texts.heading}>
        <header className="agent-drawer-head">
          <strong>{texts.heading}</strong>
          <button type="button" className="ui-button" aria-label={texts.close} title={texts.close} onClick={onClose}>
            ×
          </button>
        </header>
        <AgentPortrait agentRef={agent.ref} name={name} identity={agent.identity} systemRole={agent.systemRole} size="large" />
        <h2>{name}</h2>
        {subtitle ? <p className="agent-drawer-subtitle">{subtitle}</p> : null}
        {isRootAgent(agent) ? <p className="agent-drawer-subtitle">{texts.rootLine}</p> : null}
        {bio ? <p>{bio}</p> : null}
        {traits.length > 0 ? (
          <ul className="agent-drawer-traits" aria-label={texts.traits}>
            {traits.map((trait) => (
              <li key={trait}>{trait}</li>
            ))}
          </ul>
        ) : null}
        <button type="button" className="agent-drawer-row" disabled={historyCount === 0} onClick={onHistory}>
          <strong>{texts.history}</strong>
          <small>{texts.historyCount.replace("{n}", String(historyCount))}</small>
        </button>
        {agent.home ? (
          <div className="agent-drawer-row">
            <strong>{texts.workspace}</strong>
            <small>{agent.home}</small>
          </div>
        ) : null}
        {schedules}
        <button type="button" className="agent-drawer-row" onClick={onManage}>
          <strong>{editable ? texts.editProfile : texts.viewPolicy}</strong>
          <small>{texts.manageHint}</small>
        </button>
        <section className="agent-drawer-permissions">
          <h3>{texts.permissions}</h3>
          <p>{texts.permissionsNote}</p>
        </section>
      </aside>
    </div>
  );
}
