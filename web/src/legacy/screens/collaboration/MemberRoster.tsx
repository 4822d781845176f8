// The roster panel: the loaded human members, a search over them and, while
// composing, the choice of mention targets.

import { useEffect, useRef, useState } from "react";
import { ModalDialog } from "../../../ui/dialog/ModalDialog";
import { MAX_MENTIONS } from "../../model/collaboration/collaborationLimits";
import type { CollaborationRole } from "../../model/collaboration/collaborationState";
import { errorText, type CollaborationTextKey } from "./collaborationTexts";
import { mentionsLocked, ownPrincipal, type CollaborationParts } from "./collaborationView";
import { normalizeLabel, principalLabel } from "./memberLabels";

const ROLE_KEYS: Record<CollaborationRole, CollaborationTextKey> = { OWNER: "roleOwner", ADMIN: "roleAdmin", MEMBER: "roleMember" };
const MAX_QUERY = 120;

export interface MemberRosterProps extends CollaborationParts {
  readonly onClose: () => void;
}

export function MemberRoster({ view, model, texts, locale, labels, onClose }: MemberRosterProps) {
  const [query, setQuery] = useState("");
  const search = useRef<HTMLInputElement>(null);
  const starter = useRef<HTMLElement | null>(null);
  const roster = view.members;
  const selecting = view.mentionsSupported;
  const chosen = new Set(view.draftMentions.map((mention) => mention.principalId));
  const locked = mentionsLocked(view) || roster.phase !== "ready";
  const needle = normalizeLabel(query);
  const shown = roster.items.filter((member) => normalizeLabel(principalLabel(labels, member.principalId, texts.unknownMember)).includes(needle));
  const own = ownPrincipal(view);

  // A load that took focus with its button gives it back when done.
  useEffect(() => {
    if (roster.phase === "loading" || document.activeElement !== document.body) return;
    (starter.current?.isConnected ? starter.current : search.current)?.focus();
  }, [roster.phase]);

  const load = (button: HTMLElement, action: () => void) => {
    starter.current = button;
    action();
  };

  let note: string = roster.limited ? texts.membersLimited : texts.membersSearchScope;
  if (selecting) note += texts.mentionLimit;
  note += texts.agentsNotConnected;

  return (
    <ModalDialog title={texts.membersTitle} onClose={onClose} className="collab-roster">
      <p className="collab-muted">{texts.membersSource}</p>
      <button type="button" className="collab-icon-button collab-roster-close" aria-label={texts.closeMembers} onClick={onClose}>
        ×
      </button>
      <input
        ref={search}
        autoFocus
        type="search"
        aria-label={texts.searchMembers}
        placeholder={texts.searchPlaceholder}
        maxLength={MAX_QUERY}
        value={query}
        onChange={(event) => setQuery(event.target.value)}
      />
      {roster.phase === "unsupported" ? <p className="collab-muted">{texts.membersUnsupported}</p> : null}
      {roster.phase === "loading" ? <p className="collab-muted" role="status">{texts.membersLoading}</p> : null}
      {roster.phase === "error" ? (
        <div className="collab-row" role="alert">
          <span>{errorText(roster.error, locale)}</span>
          <button type="button" className="ui-button" onClick={(event) => load(event.currentTarget, () => void model.loadMembers(roster.nextCursor !== null))}>
            {texts.retryMembers}
          </button>
        </div>
      ) : null}
      <ul className="collab-member-list">
        {shown.map((member) => {
          const label = principalLabel(labels, member.principalId, texts.unknownMember);
          const selected = chosen.has(member.principalId);
          return (
            <li key={member.principalId} className="collab-member">
              <span className="collab-avatar" aria-hidden="true">
                {[...member.displayName.trim()].slice(0, 2).join("")}
              </span>
              <span className="collab-member-text">
                <strong>{label}</strong>
                <span className="collab-muted">
                  {texts.human} · {texts[ROLE_KEYS[member.role]]}
                  {member.principalId === own ? ` · ${texts.you}` : ""}
                </span>
              </span>
              {selecting ? (
                <button
                  type="button"
                  className="ui-button"
                  aria-label={`${texts.mention} ${label}`}
                  aria-pressed={selected}
                  disabled={locked || (!selected && chosen.size >= MAX_MENTIONS)}
                  onClick={() => model.setMention(member.principalId, !selected)}
                >
                  {selected ? texts.selected : "@"}
                </button>
              ) : null}
            </li>
          );
        })}
      </ul>
      {roster.phase === "ready" && shown.length === 0 ? <p className="collab-muted">{texts.noMatches}</p> : null}
      {roster.nextCursor !== null && !roster.limited && roster.phase !== "loading" ? (
        <button type="button" className="ui-button" onClick={(event) => load(event.currentTarget, () => void model.loadMembers(true))}>
          {texts.loadMoreMembers}
        </button>
      ) : null}
      <div className="collab-row collab-roster-foot">
        <span>
          {texts.loaded} {roster.items.length}
          {roster.nextCursor !== null ? "+" : ""}
        </span>
        <button
          type="button"
          className="ui-button"
          disabled={roster.phase === "loading" || roster.phase === "unsupported"}
          onClick={(event) => load(event.currentTarget, () => void model.loadMembers(false))}
        >
          {texts.refreshRoster}
        </button>
      </div>
      <p className="collab-muted">{note}</p>
    </ModalDialog>
  );
}
