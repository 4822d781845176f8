// What the main area shows per zone. The zones' own screens come later;
// until then each shows the loading line.

import { useT } from "../../../i18n/TranslationContext";
import type { AutomationBoard } from "../../model/automations/AutomationBoard";
import type { LegacyWindowModel, WindowState } from "../../model/window/LegacyWindowModel";
import type { AgentEntry } from "../../model/agents/agentRecords";
import type { ConversationModels } from "../../model/conversations/conversationWiring";
import { AutomationZonePage } from "../automations/BoardHost";
import { ConversationPane } from "../conversation/ConversationPane";
import { DockedConversation } from "../dock/DockedConversation";
import type { OfficeModel } from "../../model/office/OfficeModel";
import { OfficeZoneStage } from "../office/OfficeZone";
import type { EngineClient } from "../../engine";
import { WorkStarterHost } from "../composer/WorkStarterHost";

export interface ZoneContentProps {
  readonly state: WindowState;
  readonly conversations: ConversationModels;
  readonly roster: readonly AgentEntry[];
  readonly model: LegacyWindowModel;
  readonly board: AutomationBoard;
  readonly engineCwd: string;
  readonly office?: OfficeModel;
  readonly client?: EngineClient;
}

export function ZoneContent({ state, conversations, roster, model, board, engineCwd, office, client }: ZoneContentProps) {
  const { t } = useT();
  if (state.zone === "office" && office) return <OfficeZoneStage office={office} locale={state.locale} personal={model.activeSpaceId() === "personal"} />;
  if (state.zone === "auto") return <AutomationZonePage board={board} model={model} state={state} />;
  if ((state.zone === "chat" || state.zone === "projects") && state.activeSessionId !== null) {
    return (
      <DockedConversation state={state} models={conversations}>
        <ConversationPane state={state} models={conversations} roster={roster} engineCwd={engineCwd} window={model} />
      </DockedConversation>
    );
  }
  if (state.zone === "chat" && state.activeSessionId === null && client) {
    return <WorkStarterHost model={model} conversations={conversations} client={client} locale={state.locale} />;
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
