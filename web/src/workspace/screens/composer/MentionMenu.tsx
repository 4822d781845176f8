// The list of colleagues to mention; arrows move, Escape leaves.

import { useEffect, useRef } from "react";
import type { AgentRecord } from "../../core/workspaceView";

export interface MentionEntry {
  readonly agent: AgentRecord;
  readonly name: string;
  readonly title: string;
}

export function MentionMenu({ entries, onChoose, onClose, label }: { entries: readonly MentionEntry[]; onChoose: (name: string) => void; onClose: () => void; label: string }) {
  const menu = useRef<HTMLDivElement>(null);
  useEffect(() => {
    menu.current?.querySelector<HTMLElement>("[role=menuitem]")?.focus();
  }, []);
  const move = (step: number) => {
    const items = [...(menu.current?.querySelectorAll<HTMLElement>("[role=menuitem]") ?? [])];
    if (items.length === 0) return;
    const at = items.indexOf(document.activeElement as HTMLElement);
    items[(at + step + items.length) % items.length]!.focus();
  };
  return (
    <div
      ref={menu}
      className="composer-mention-menu"
      role="menu"
      aria-label={label}
      onKeyDown={(event) => {
        if (event.key === "ArrowDown" || event.key === "ArrowUp") {
          event.preventDefault();
          move(event.key === "ArrowDown" ? 1 : -1);
        } else if (event.key === "Escape") {
          event.preventDefault();
          event.stopPropagation();
          onClose();
        }
      }}
    >
      {entries.map((entry) => (
        <button key={entry.agent.agentId} type="button" role="menuitem" onClick={() => onChoose(entry.name)}>
          <span className="composer-mention-name">{entry.name}</span>
          {entry.title && <span className="composer-mention-title">{entry.title}</span>}
        </button>
      ))}
    </div>
  );
}
