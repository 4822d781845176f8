// What the main area shows per zone. The zones' own screens come later;
// until then each shows the loading line.

import { useT } from "../../../i18n/TranslationContext";
import type { WindowState } from "../../model/window/LegacyWindowModel";
import type { AgentEntry } from "../../model/agents/agentRecords";
import type { ConversationModels } from "../../model/conversations/conversationWiring";
import { ConversationPane } from "../conversation/ConversationPane";
import { DockedConversation } from "../dock/DockedConversation";

export interface ZoneContentProps {
  readonly state: WindowState;
  readonly conversations: ConversationModels;
  readonly roster: readonly AgentEntry[];
}

export function ZoneContent({ state, conversations, roster }: ZoneContentProps) {
  const { t } = useT();
  if ((state.zone === "chat" || state.zone === "projects") && state.activeSessionId !== null) {
    return (
      <DockedConversation state={state} models={conversations}>
        <ConversationPane state={state} models={conversations} roster={roster} />
      </DockedConversation>
    );
  }
  if (state.zone === "projects" && state.activeSessionId === null) {
    return <p className="legacy-zone-hint">{t("pickSession")}</p>;
  }
  return (
    <p className="legacy-zone-loading" role="status" data-zone={state.zone}>
      {t("loading")}
    </p>
  );
}
