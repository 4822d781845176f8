// The conversation sidebar's frame: heading, search field and the list of
// the zone's conversations in the active Space.

import { forwardRef } from "react";
import { useT } from "../../../i18n/TranslationContext";
import { Icon } from "../../../ui/icons/Icon";
import { listedConversations } from "../../model/window/conversationList";
import type { LegacyWindowModel, WindowState } from "../../model/window/LegacyWindowModel";
import type { Zone } from "../../model/window/zones";
import { localTexts } from "../../model/window/localTexts";
import { WINDOW_TEXTS } from "./windowTexts";
import type { AgentEntry } from "../../model/agents/agentRecords";
import type { ConversationModels } from "../../model/conversations/conversationWiring";
import { ContactList } from "../conversation/ContactList";
import { ConversationRow } from "../conversation/ConversationRow";
import { ProjectFolderGroups } from "../conversation/ProjectFolderGroups";
import { CodingRecoveryEntry } from "../external/CodingRecoveryEntry";

export interface ConversationSidebarProps {
  readonly model: LegacyWindowModel;
  readonly state: WindowState;
  readonly zone: Zone;
  readonly conversations: ConversationModels;
  readonly roster: readonly AgentEntry[];
  readonly engineCwd: string;
  // The person's home folder; empty while unknown.
  readonly home: string;
}

export const ConversationSidebar = forwardRef<HTMLInputElement, ConversationSidebarProps>(function ConversationSidebar(
  { model, state, zone, conversations: conversationModels, roster, engineCwd, home },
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
      {zone === "chat" ? <ContactList model={model} state={state} models={conversationModels} roster={roster} engineCwd={engineCwd} home={home} /> : null}
      {zone === "projects" ? (
        <ProjectFolderGroups model={model} state={state} models={conversationModels} conversations={conversations} home={home} />
      ) : (
        <ul className="legacy-conversations" aria-label={t("inboxAgentDirectory")}>
          {conversations.map((session) => (
            <ConversationRow key={session.id} session={session} model={model} state={state} conversations={conversationModels.conversations} />
          ))}
        </ul>
      )}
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
