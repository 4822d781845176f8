// The sidebar's "New" menu: a chat with anyone from the people list, a fresh
// topic with the selected colleague, and, in the personal Space, creating a
// colleague with Tavo or setting one up by hand.

import { useEffect, useRef, useState, type KeyboardEvent } from "react";
import { agentDisplayName, agentSubtitle } from "../../../ui/portrait/agentNames";
import { AgentPortrait } from "../../../ui/portrait/AgentPortrait";
import { peopleMatching } from "../../model/agents/agentChoice";
import type { AgentEntry } from "../../model/agents/agentRecords";
import type { WindowLocale } from "../../model/window/LegacyWindowModel";
import { localTexts } from "../../model/window/localTexts";
import { HIRE_TEXTS } from "./hireTexts";
import { PEOPLE_TEXTS } from "./peopleTexts";

export interface NewChatMenuProps {
  readonly locale: WindowLocale;
  readonly busy: boolean;
  readonly personal: boolean;
  readonly agents: readonly AgentEntry[];
  readonly onChat: (agent: AgentEntry) => void;
  readonly onFreshTopic: (() => void) | null;
  // Null where the engine cannot create agents.
  readonly onCreateColleague: (() => void) | null;
  readonly onManualHire: () => void;
}

// Arrow keys move between the menu's items, wrapping round.
function moveFocus(menu: HTMLElement, event: KeyboardEvent): void {
  if (event.key !== "ArrowDown" && event.key !== "ArrowUp") return;
  const items = [...menu.querySelectorAll<HTMLElement>("[role=menuitem]:not(:disabled), input")];
  if (items.length === 0) return;
  event.preventDefault();
  const at = items.indexOf(document.activeElement as HTMLElement);
  const step = event.key === "ArrowDown" ? 1 : -1;
  items[(at + step + items.length) % items.length]!.focus();
}

export function NewChatMenu({ locale, busy, personal, agents, onChat, onFreshTopic, onCreateColleague, onManualHire }: NewChatMenuProps) {
  const texts = { ...localTexts(HIRE_TEXTS, locale), ...localTexts(PEOPLE_TEXTS, locale) };
  const [mode, setMode] = useState<"closed" | "menu" | "people">("closed");
  const [search, setSearch] = useState("");
  const root = useRef<HTMLDivElement>(null);
  const button = useRef<HTMLButtonElement>(null);
  const menu = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (mode === "closed") return;
    menu.current?.querySelector<HTMLElement>("input, [role=menuitem]:not(:disabled)")?.focus();
    const outside = (event: MouseEvent) => {
      if (!root.current?.contains(event.target as Node)) setMode("closed");
    };
    document.addEventListener("mousedown", outside);
    return () => document.removeEventListener("mousedown", outside);
  }, [mode]);

  const close = (refocus: boolean) => {
    setMode("closed");
    setSearch("");
    if (refocus) button.current?.focus();
  };
  const entry = (label: string, hint: string, action: () => void) => (
    <button
      type="button"
      role="menuitem"
      disabled={busy}
      onClick={() => {
        close(false);
        action();
      }}
    >
      <strong>{label}</strong>
      <small>{hint}</small>
    </button>
  );
  const people = peopleMatching(agents, search);

  return (
    <div
      ref={root}
      className="legacy-new-menu"
      onKeyDown={(event) => {
        if (event.key === "Escape" && !event.nativeEvent.isComposing && mode !== "closed") {
          event.preventDefault();
          close(true);
        }
      }}
      onBlur={(event) => {
        // Focus that moved elsewhere closes the menu; focus lost with a removed item does not.
        const next = event.relatedTarget as Node | null;
        if (mode !== "closed" && next && !root.current?.contains(next)) setMode("closed");
      }}
    >
      <button ref={button} type="button" className="ui-button" aria-haspopup="menu" aria-expanded={mode !== "closed"} onClick={() => (mode === "closed" ? setMode("menu") : close(false))}>
        {texts.newButton}
      </button>
      {mode === "menu" ? (
        <div ref={menu} className="legacy-row-menu" role="menu" onKeyDown={(event) => menu.current && moveFocus(menu.current, event)}>
          {entry(texts.startChat, texts.startChatHint, () => setMode("people"))}
          {onFreshTopic ? entry(texts.freshTopic, texts.freshTopicHint, onFreshTopic) : null}
          {personal && onCreateColleague ? entry(texts.createColleague, texts.createColleagueHint, onCreateColleague) : null}
          {personal ? entry(texts.manualHire, texts.manualHireHint, onManualHire) : null}
        </div>
      ) : null}
      {mode === "people" ? (
        <div ref={menu} className="legacy-row-menu legacy-people" role="menu" aria-label={texts.peopleHeading} onKeyDown={(event) => menu.current && moveFocus(menu.current, event)}>
          <header className="legacy-people-head">
            <button type="button" className="legacy-link-button" aria-label={texts.backToNew} onClick={() => setMode("menu")}>
              ←
            </button>
            <strong>{texts.peopleHeading}</strong>
          </header>
          <input type="search" aria-label={texts.searchPeople} placeholder={texts.searchPeople} value={search} onChange={(event) => setSearch(event.target.value)} />
          {people.length === 0 ? <p className="legacy-people-empty">{texts.noColleague}</p> : null}
          {people.map((agent) => (
            <button
              key={agent.ref}
              type="button"
              role="menuitem"
              disabled={busy}
              data-agent-ref={agent.ref}
              onClick={() => {
                close(false);
                onChat(agent);
              }}
            >
              <AgentPortrait agentRef={agent.ref} name={agentDisplayName(agent)} identity={agent.identity} systemRole={agent.systemRole} size="small" />
              <span className="legacy-people-text">
                <strong>{agentDisplayName(agent)}</strong>
                <small>{agentSubtitle(agent)}</small>
              </span>
            </button>
          ))}
        </div>
      ) : null}
    </div>
  );
}
