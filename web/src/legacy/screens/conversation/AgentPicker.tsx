// A project conversation's agent picker: the conversation's agent on the
// trigger, and a searchable menu that opens another agent's conversation.

import { useEffect, useRef, useState } from "react";
import { agentDisplayName, agentSubtitle } from "../../../ui/portrait/agentNames";
import { AgentPortrait } from "../../../ui/portrait/AgentPortrait";
import { dismissedName, pickerAgents } from "../../model/agents/agentChoice";
import type { AgentEntry } from "../../model/agents/agentRecords";
import type { WindowLocale } from "../../model/window/LegacyWindowModel";
import { localTexts } from "../../model/window/localTexts";
import { PEOPLE_TEXTS } from "./peopleTexts";

export interface AgentPickerProps {
  readonly locale: WindowLocale;
  readonly agents: readonly AgentEntry[];
  readonly dismissedRefs: readonly string[];
  // The conversation's agent; "main" when it has none.
  readonly currentRef: string;
  readonly onChoose: (agent: AgentEntry) => void;
}

export function AgentPicker({ locale, agents, dismissedRefs, currentRef, onChoose }: AgentPickerProps) {
  const texts = localTexts(PEOPLE_TEXTS, locale);
  const [open, setOpen] = useState(false);
  const [search, setSearch] = useState("");
  const root = useRef<HTMLDivElement>(null);
  const trigger = useRef<HTMLButtonElement>(null);
  const field = useRef<HTMLInputElement>(null);

  useEffect(() => {
    if (!open) return;
    field.current?.focus();
    const outside = (event: MouseEvent) => {
      if (!root.current?.contains(event.target as Node)) setOpen(false);
    };
    document.addEventListener("mousedown", outside);
    return () => document.removeEventListener("mousedown", outside);
  }, [open]);

  const close = () => {
    setOpen(false);
    setSearch("");
    trigger.current?.focus();
  };
  const dismissed = dismissedRefs.includes(currentRef);
  const current = agents.find((agent) => agent.ref === currentRef) ?? agents.find((agent) => agent.ref === "main") ?? null;
  const scopeOf = (agent: AgentEntry) => (agent.scope === "main" ? texts.scopeMain : agent.scope === "project" ? agent.project || agent.ref : texts.scopeGlobal);
  const lineOf = (agent: AgentEntry) => agentSubtitle(agent) || (agent.scope === "main" ? texts.mainAgentLine : agent.ref);
  const choices = pickerAgents(agents, currentRef, search);

  return (
    <div ref={root} className="legacy-agent-picker" onKeyDown={(event) => event.key === "Escape" && open && (event.preventDefault(), close())}>
      <button ref={trigger} type="button" className="legacy-agent-picker-trigger" aria-haspopup="menu" aria-expanded={open} onClick={() => setOpen(!open)}>
        {dismissed ? (
          <span className="legacy-agent-picker-name">
            <small>{texts.dismissedAgent}</small>
            <strong>{dismissedName(currentRef)}</strong>
          </span>
        ) : (
          <>
            {current ? <AgentPortrait agentRef={current.ref} name={agentDisplayName(current)} identity={current.identity} systemRole={current.systemRole} size="small" /> : null}
            <span className="legacy-agent-picker-name">
              <small>{texts.pickerLabel}</small>
              <strong>{current ? agentDisplayName(current) : "Tavo"}</strong>
            </span>
          </>
        )}
        <span className="legacy-agent-picker-count">{agents.length}</span>
      </button>
      {open ? (
        <div className="legacy-row-menu legacy-agent-picker-menu" role="menu" aria-label={texts.pickerHeading}>
          <header>
            <strong>{texts.pickerHeading}</strong>
            <small>
              {agents.length}
              {texts.pickerMembers}
            </small>
          </header>
          <input ref={field} type="search" aria-label={texts.pickerSearch} placeholder={texts.pickerSearch} value={search} onChange={(event) => setSearch(event.target.value)} />
          {choices.length === 0 ? <p className="legacy-people-empty">{texts.pickerEmpty}</p> : null}
          {choices.map((agent) => (
            <button
              key={agent.ref}
              type="button"
              role="menuitem"
              data-agent-ref={agent.ref}
              aria-current={agent.ref === currentRef || undefined}
              onClick={() => {
                close();
                onChoose(agent);
              }}
            >
              <span className="legacy-people-text">
                <strong>
                  {agentDisplayName(agent)} {agent.identity?.emoji ?? ""}
                </strong>
                <small>{lineOf(agent)}</small>
              </span>
              <span className="legacy-badge">{scopeOf(agent)}</span>
            </button>
          ))}
        </div>
      ) : null}
    </div>
  );
}
