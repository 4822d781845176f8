// The main window's agent overlays: the talent market with the hiring dialog
// above it, a colleague's details drawer and its profile editor. Each heavy
// one is loaded the first time it opens.

import { AgentProfileEditor } from "../../../ui/profile/AgentProfileEditor";
import { agentDisplayName, isRootAgent } from "../../../ui/portrait/agentNames";
import type { EngineClient } from "../../engine";
import { ColleagueSchedulePanel } from "../composer/ColleagueSchedulePanel";
import { useColleagueSchedules } from "../composer/useColleagueSchedules";
import type { AgentEntry } from "../../model/agents/agentRecords";
import { hiredBlueprintIds } from "../../model/agents/talentHiring";
import type { ConversationModels } from "../../model/conversations/conversationWiring";
import { isVisibleConversation } from "../../model/conversations/conversationSpace";
import type { LegacyWindowModel, WindowState } from "../../model/window/LegacyWindowModel";
import { localTexts } from "../../model/window/localTexts";
import { HireAgentDialog } from "../conversation/HireAgentDialog";
import { useStore } from "../conversation/useStore";
import { TALENT_TEXTS } from "../talent/talentTexts";
import { DETAILS_TEXTS } from "./detailsTexts";

import { moduleLoader, useLoadedModule } from "./useLoadedModule";

const talentMarket = moduleLoader(() => import("../talent/TalentMarket"));
const detailsDrawer = moduleLoader(() => import("./AgentDetailsDrawer"));

export interface AgentOverlaysProps {
  readonly model: LegacyWindowModel;
  readonly state: WindowState;
  readonly models: ConversationModels;
  readonly roster: readonly AgentEntry[];
  readonly client?: EngineClient | null;
}

export function AgentOverlays({ model, state, models, roster, client = null }: AgentOverlaysProps) {
  const agents = models.agents;
  const handlers = useStore(agents);
  const spaceId = model.activeSpaceId();
  const marketShown = handlers.marketOpen && agents.marketSupported();
  const drawerAgent = handlers.drawerRef === null ? undefined : roster.find((agent) => agent.ref === handlers.drawerRef);
  const historyCount = drawerAgent
    ? state.sessions.filter((session) => session.spaceId === spaceId && isVisibleConversation(session) && (session.agentRef || "main") === drawerAgent.ref).length
    : 0;
  const editing = handlers.editing;
  const saving = handlers.editorSaving || handlers.runtimeSaving;
  const choices = handlers.editorModels;
  const TalentMarket = useLoadedModule(talentMarket, marketShown)?.default;
  const AgentDetailsDrawer = useLoadedModule(detailsDrawer, drawerAgent !== undefined)?.default;
  const scheduleOwner = drawerAgent && !isRootAgent(drawerAgent) && spaceId === "personal" ? drawerAgent.ref : null;
  const schedules = useColleagueSchedules(client, scheduleOwner, state.locale);
  return (
    <>
      {marketShown && !TalentMarket ? (
        <p className="talent-loading" role="status">
          {localTexts(TALENT_TEXTS, state.locale).opening}
        </p>
      ) : null}
      {marketShown && TalentMarket ? (
        <TalentMarket
          locale={state.locale}
          hiredBlueprintIds={hiredBlueprintIds(roster, spaceId)}
          suspended={handlers.hire.open && handlers.hire.blueprint !== null}
          onClose={() => agents.closeMarket()}
          onCustomHire={() => agents.openCustomHire()}
          onHire={(blueprint) => agents.hireFromBlueprint(blueprint)}
        />
      ) : null}
      {handlers.hire.open ? (
        <HireAgentDialog key={handlers.hire.blueprint?.id ?? "custom-agent"} agents={agents} locale={state.locale} marketSupported={agents.marketSupported()} />
      ) : null}
      {drawerAgent && !AgentDetailsDrawer ? (
        <p className="agent-loading" role="status">
          {localTexts(DETAILS_TEXTS, state.locale).opening}
        </p>
      ) : null}
      {drawerAgent && AgentDetailsDrawer ? (
        <AgentDetailsDrawer
          key={`${spaceId}\n${drawerAgent.ref}`}
          agent={drawerAgent}
          locale={state.locale}
          historyCount={historyCount}
          onClose={() => agents.closeDetails()}
          schedules={
            schedules && drawerAgent ? (
              <ColleagueSchedulePanel schedules={schedules} locale={state.locale} colleagueName={agentDisplayName(drawerAgent)} confirm={(question) => globalThis.confirm(question)} />
            ) : null
          }
          onHistory={() => {
            agents.showAgentConversations(drawerAgent.ref);
            model.setSearchText("");
            agents.closeDetails();
          }}
          onManage={() => {
            agents.closeDetails();
            agents.openEditor(drawerAgent);
          }}
        />
      ) : null}
      {editing ? (
        <AgentProfileEditor
          key={editing.ref}
          agent={editing}
          modelEntries={choices?.entries ?? []}
          defaultModel={choices?.defaultModel}
          defaultReasoningEffort={choices?.defaultReasoningEffort}
          saving={saving}
          error={handlers.editorError}
          runtimeOptions={handlers.catalog?.runtimeOptions ?? []}
          onClose={() => agents.closeEditor()}
          onSave={(identity, execution) => void agents.saveAgentProfile({ ...identity }, execution ? { ...execution } : undefined)}
          onArchive={() => void agents.dismissAgent()}
          onSaveRuntime={agents.supportsRuntimeChange() ? (runtimeId) => void agents.saveRuntimeChoice(runtimeId) : undefined}
        />
      ) : null}
    </>
  );
}
