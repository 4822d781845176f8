// One row of the roster: avatar, name, line, time and unread badge, or the
// inline rename field while the entry is being renamed.

import { useLayoutEffect, useRef, useState, type KeyboardEvent, type ReactNode } from "react";
import { badgeText, entryTime, previewLine, type RosterEntry } from "./rosterSections";
import { useT } from "../../../i18n/TranslationContext";

export const RENAME_LIMIT = 80;

export interface RenameState {
  readonly id: string;
  readonly text: string;
  readonly pending: boolean;
  readonly duplicate: boolean;
}

export interface RosterRowProps {
  readonly entry: RosterEntry;
  readonly avatar: ReactNode;
  readonly badge: number;
  readonly current: boolean;
  readonly disabled: boolean;
  readonly hiddenTag: boolean;
  readonly rename: RenameState | null;
  readonly tooltipsAllowed: boolean;
  readonly duplicateText: string;
  readonly onSelect: () => void;
  readonly onMenu: (x: number, y: number) => void;
  readonly onRenameChange: (text: string) => void;
  readonly onRenameCommit: () => void;
  readonly onRenameCancel: () => void;
}

// Rows of one section move focus among themselves with the arrow keys.
function moveAmongRows(event: KeyboardEvent<HTMLButtonElement>): void {
  const list = event.currentTarget.closest("ul");
  const rows = [...(list?.querySelectorAll<HTMLButtonElement>(":scope > li > .roster-row") ?? [])];
  const index = rows.indexOf(event.currentTarget);
  const targets: Record<string, number> = { ArrowDown: index + 1, ArrowUp: index - 1, Home: 0, End: rows.length - 1 };
  const next = rows[targets[event.key] ?? -1];
  if (next) {
    event.preventDefault();
    next.focus();
  }
}

function NameTooltip({ name, row }: { name: string; row: HTMLElement }) {
  const box = row.getBoundingClientRect();
  const left = Math.max(8, Math.min(box.left + 10, window.innerWidth - 300));
  const top = Math.max(8, box.top - 30);
  return (
    <span className="roster-tooltip" role="tooltip" style={{ left, top }}>
      {name}
    </span>
  );
}

export function RosterRow(props: RosterRowProps) {
  const { phrase, locale } = useT();
  const { entry, avatar, badge, current, disabled, hiddenTag, rename } = props;
  const field = useRef<HTMLInputElement>(null);
  const row = useRef<HTMLButtonElement>(null);
  const nameRef = useRef<HTMLSpanElement>(null);
  const [tooltip, setTooltip] = useState(false);
  useLayoutEffect(() => {
    if (rename) field.current?.focus();
  }, [rename?.id]); // eslint-disable-line react-hooks/exhaustive-deps

  if (rename) {
    return (
      <div className="roster-rename">
        {avatar}
        <div className="roster-rename-body">
          <input
            ref={field}
            className="roster-rename-field"
            value={rename.text}
            maxLength={RENAME_LIMIT}
            disabled={rename.pending}
            aria-label={phrase(entry.kind === "group" ? "renameGroup" : "renameColleague")}
            onChange={(event) => props.onRenameChange(event.target.value)}
            onBlur={() => !rename.pending && props.onRenameCancel()}
            onKeyDown={(event) => {
              if (event.key === "Escape") {
                event.preventDefault();
                event.stopPropagation();
                props.onRenameCancel();
              } else if (event.key === "Enter" && !event.nativeEvent.isComposing) {
                event.preventDefault();
                props.onRenameCommit();
              }
            }}
          />
          {rename.duplicate && <span className="roster-rename-note">{props.duplicateText}</span>}
        </div>
      </div>
    );
  }

  const showTooltip = () => {
    const name = nameRef.current;
    setTooltip(Boolean(props.tooltipsAllowed && name && name.scrollWidth > name.clientWidth));
  };
  const line = previewLine(entry.kind === "group" ? entry.preview : entry.preview || entry.role);
  return (
    <button
      ref={row}
      type="button"
      className="roster-row"
      data-entry={entry.id}
      aria-current={current ? "true" : undefined}
      disabled={disabled}
      onClick={props.onSelect}
      onContextMenu={(event) => {
        event.preventDefault();
        props.onMenu(event.clientX, event.clientY);
      }}
      onKeyDown={(event) => {
        if (event.key === "ContextMenu" || (event.key === "F10" && event.shiftKey)) {
          event.preventDefault();
          const box = event.currentTarget.getBoundingClientRect();
          props.onMenu(box.right, box.bottom);
        } else moveAmongRows(event);
      }}
      onMouseEnter={showTooltip}
      onMouseLeave={() => setTooltip(false)}
      onFocus={showTooltip}
      onBlur={() => setTooltip(false)}
    >
      {avatar}
      <span className="roster-row-text">
        <span className="roster-row-head">
          <span ref={nameRef} className="roster-row-name">
            {entry.name}
          </span>
          {entry.kind === "group" && entry.role ? <span className="roster-row-role">· {entry.role}</span> : null}
          <span className="roster-row-time">{entryTime(entry.timestamp, locale)}</span>
        </span>
        <span className="roster-row-line">
          <span className="roster-row-preview">{line}</span>
          {hiddenTag && <span className="roster-tag">{phrase("hidden")}</span>}
          {badge > 0 && (
            <span className="roster-badge" aria-label={phrase("unreadCount", { n: badge })}>
              {badgeText(badge)}
            </span>
          )}
        </span>
      </span>
      {tooltip && props.tooltipsAllowed && row.current && <NameTooltip name={entry.name} row={row.current} />}
    </button>
  );
}
