// The conversation sidebar's frame: heading, search field and the list of
// the zone's conversations in the active Space.

import { forwardRef } from "react";
import { useT } from "../../../i18n/TranslationContext";
import { Icon } from "../../../ui/icons/Icon";
import { conversationTime, folderName, listedConversations } from "../../model/window/conversationList";
import type { LegacyWindowModel, WindowState } from "../../model/window/LegacyWindowModel";
import type { Zone } from "../../model/window/zones";
import { localTexts } from "../../model/window/localTexts";
import { WINDOW_TEXTS } from "./windowTexts";
import type { AgentEntry } from "../../model/agents/agentRecords";
import type { ConversationModels } from "../../model/conversations/conversationWiring";
import { ContactList } from "../conversation/ContactList";
import { ConversationRowActions } from "../conversation/ConversationRowActions";
import { CodingRecoveryEntry } from "../external/CodingRecoveryEntry";

export interface ConversationSidebarProps {
  readonly model: LegacyWindowModel;
  readonly state: WindowState;
  readonly zone: Zone;
  readonly conversations: ConversationModels;
  readonly roster: readonly AgentEntry[];
  readonly engineCwd: string;
}

export const ConversationSidebar = forwardRef<HTMLInputElement, ConversationSidebarProps>(function ConversationSidebar(
  { model, state, zone, conversations: conversationModels, roster, engineCwd },
  searchRef,
) {
  const { t } = useT();
  const texts = localTexts(WINDOW_TEXTS, state.locale);
  const conversations = listedConversations(state, zone, model.activeSpaceId());
  const searching = state.searchText.trim() !== "";
  return (
    <section className="legacy-sidebar" aria-label={t("inboxAgents")}>
      <header className="legacy-sidebar-head">
        <h2>{t("inboxAgents")}</h2>
        <span className="legacy-sidebar-count" title={texts.colleagueCountTitle}>
          {state.colleagueCount}
        </span>
      </header>
      <label className="legacy-search">
        <Icon name="search" size={14} />
        <input
          ref={searchRef}
          id="tavoSearch"
          type="search"
          spellCheck={false}
          placeholder={t("search")}
          aria-label={t("search")}
          value={state.searchText}
          onChange={(event) => model.setSearchText(event.target.value)}
        />
      </label>
      {zone === "chat" ? <ContactList model={model} state={state} models={conversationModels} roster={roster} engineCwd={engineCwd} /> : null}
      <ul className="legacy-conversations" aria-label={t("inboxAgentDirectory")}>
        {conversations.map((session) => {
          const pinned = state.pins.includes(session.id);
          const meta = [folderName(session.cwd) ?? t("workbenchPersonal"), session.model, conversationTime(session.updatedAt) ?? t("newLabel")].filter(Boolean);
          return (
            <li key={session.id} className="legacy-conversation" aria-current={session.id === state.activeSessionId ? "true" : undefined}>
              <button type="button" className="legacy-conversation-open" onClick={() => model.openSession(session.id)}>
                <span className="legacy-conversation-title">
                  {state.unseenResults.has(session.id) ? <span className="legacy-rail-dot" /> : null}
                  {session.title || t("untitled")}
                </span>
                <span className="legacy-conversation-meta">{meta.join(" · ")}</span>
              </button>
              <ConversationRowActions
                sessionId={session.id}
                title={session.title || t("untitled")}
                pinned={pinned}
                locale={state.locale}
                conversations={conversationModels.conversations}
                onTogglePin={() => model.togglePin(session.id)}
              />
              <button
                type="button"
                className="legacy-conversation-pin"
                aria-pressed={pinned}
                aria-label={`${pinned ? texts.unpin : texts.pin}: ${session.title || t("untitled")}`}
                onClick={() => model.togglePin(session.id)}
              >
                <Icon name="pin" size={14} />
              </button>
            </li>
          );
        })}
      </ul>
      {conversations.length === 0 ? (
        <div className="legacy-sidebar-empty">
          <span aria-hidden="true">{texts.emptyMark}</span>
          <strong>{t("inboxNoConversation")}</strong>
          <p>{searching ? t("inboxNoSearchResults") : t("inboxStartHint")}</p>
        </div>
      ) : null}
      {zone === "chat" ? <CodingRecoveryEntry window={model} /> : null}
    </section>
  );
});
