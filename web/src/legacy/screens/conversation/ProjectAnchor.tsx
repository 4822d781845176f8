// A project conversation's place in the header: "In · " with the folder's
// name and full path, and the agent picker.

import { useT } from "../../../i18n/TranslationContext";
import type { AgentEntry } from "../../model/agents/agentRecords";
import type { ConversationModels } from "../../model/conversations/conversationWiring";
import type { SessionRecord } from "../../model/window/engineRecords";
import type { WindowLocale } from "../../model/window/LegacyWindowModel";
import { AgentPicker } from "./AgentPicker";
import { useStore } from "./useStore";

export interface ProjectAnchorProps {
  readonly session: SessionRecord;
  readonly locale: WindowLocale;
  readonly models: ConversationModels;
  readonly roster: readonly AgentEntry[];
  readonly engineCwd: string;
}

export function ProjectAnchor({ session, locale, models, roster, engineCwd }: ProjectAnchorProps) {
  const { t } = useT();
  const { catalog } = useStore(models.agents);
  const name = session.cwd.split("/").filter(Boolean).at(-1) ?? session.cwd;
  return (
    <div className="legacy-project-anchor">
      <span className="legacy-project-folder" title={session.cwd}>
        {t("anchorRepo")}
        <strong>{name}</strong>
        <small>{session.cwd}</small>
      </span>
      <AgentPicker
        locale={locale}
        agents={roster}
        dismissedRefs={catalog?.dismissedAgentRefs ?? []}
        currentRef={session.agentRef || "main"}
        onChoose={(agent) => void models.agentConversations.openAgentConversation(agent.ref, agent.home || session.cwd || engineCwd)}
      />
    </div>
  );
}
