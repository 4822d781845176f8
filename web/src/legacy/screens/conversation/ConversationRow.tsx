// One conversation in the sidebar: its title with the unseen dot, the meta
// line, the row actions and the pin.

import { useT } from "../../../i18n/TranslationContext";
import { Icon } from "../../../ui/icons/Icon";
import type { ConversationsModel } from "../../model/conversations/ConversationsModel";
import { conversationTime, folderName } from "../../model/window/conversationList";
import type { SessionRecord } from "../../model/window/engineRecords";
import type { LegacyWindowModel, WindowState } from "../../model/window/LegacyWindowModel";
import { localTexts } from "../../model/window/localTexts";
import { CONVERSATION_TEXTS } from "./conversationTexts";
import { ConversationRowActions } from "./ConversationRowActions";

export interface ConversationRowProps {
  readonly session: SessionRecord;
  readonly model: LegacyWindowModel;
  readonly state: WindowState;
  readonly conversations: ConversationsModel;
}

export function ConversationRow({ session, model, state, conversations }: ConversationRowProps) {
  const { t } = useT();
  const texts = localTexts(CONVERSATION_TEXTS, state.locale);
  const pinned = state.pins.includes(session.id);
  const title = session.title || t("untitled");
  const meta = [folderName(session.cwd) ?? t("workbenchPersonal"), session.model, conversationTime(session.updatedAt) ?? t("newLabel")].filter(Boolean);
  return (
    <li className="legacy-conversation" aria-current={session.id === state.activeSessionId ? "true" : undefined}>
      <button type="button" className="legacy-conversation-open" onClick={() => model.openSession(session.id)}>
        <span className="legacy-conversation-title">
          {state.unseenResults.has(session.id) ? <span className="legacy-rail-dot" /> : null}
          {title}
        </span>
        <span className="legacy-conversation-meta">{meta.join(" · ")}</span>
      </button>
      <ConversationRowActions sessionId={session.id} title={title} pinned={pinned} locale={state.locale} conversations={conversations} onTogglePin={() => model.togglePin(session.id)} />
      <button
        type="button"
        className="legacy-conversation-pin"
        aria-pressed={pinned}
        aria-label={`${pinned ? texts.unpin : texts.pin}: ${title}`}
        onClick={() => model.togglePin(session.id)}
      >
        <Icon name="pin" size={14} />
      </button>
    </li>
  );
}
