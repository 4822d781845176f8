// The older interface's main window: the rail, the brand block and footer,
// the conversation sidebar, the zone's area, the error line and the
// Space-switch shield, with the settings dialog above.

import { useEffect, useMemo, useRef, useState } from "react";
import { TranslationProvider, useT } from "../../../i18n/TranslationContext";
import { useFollowThemeMode } from "../../../theme/useFollowThemeMode";
import { CHAT_ID, SETTINGS_SHORTCUT } from "../../model/navigation/contributions";
import type { LegacyLifecycle, LifecycleState } from "../../model/lifecycle";
import type { LegacyConnection } from "../../model/window/connection";
import { connectionFrom } from "../../model/window/lifecycleConnection";
import { createWindowModel } from "../../model/window/createWindowModel";
import type { LegacyWindowModel } from "../../model/window/LegacyWindowModel";
import { localTexts } from "../../model/window/localTexts";
import { runShortcut, shortcutAction } from "../../model/window/shortcuts";
import { useLegacyTranslator } from "../../model/window/useLegacyTexts";
import { useWindowState } from "../../model/window/useWindowState";
import { isZone } from "../../model/window/zones";
import { SECTION_LOADERS } from "../settings/lazySections";
import { LegacySettingsDialog } from "../settings/LegacySettingsDialog";
import { BrandBlock } from "./BrandBlock";
import { ConversationSidebar } from "./ConversationSidebar";
import { NavigationRail } from "./NavigationRail";
import { railItems } from "./railItems";
import { WindowFooter } from "./WindowFooter";
import { WINDOW_TEXTS } from "./windowTexts";
import { ZoneContent } from "./ZoneContent";
import { useConversationModels, useRoster } from "../conversation/useConversationModels";
import { SpaceSwitcher } from "../conversation/SpaceSwitcher";
import { ConversationErrorLine } from "../conversation/ConversationErrorLine";
import { CollaborationLauncher, CollaborationOverlay } from "../collaboration/CollaborationOverlay";
import { discardCollaborationModel } from "../../model/collaboration/collaborationModels";
import { AgentOverlays } from "../agents/AgentOverlays";
import { AutomationZoneSidebar } from "../automations/BoardHost";
import { useAutomationBoard } from "../automations/useAutomationBoard";
import { GroupsZoneSide, GroupsZoneStage } from "../groups/GroupsZone";
import { useGroupsZone } from "../groups/useGroupsZone";
import { DockContext, useDockModel } from "../dock/DockContext";
import { DockErrorLine } from "../dock/DockErrorLine";
import { useDock } from "../dock/useDock";
import { startPluginPanel } from "../../model/dock/panelLaunch";
import { OfficeZoneSidebar } from "../office/OfficeZone";
import { useOfficeModel } from "../office/useOfficeModel";
import { dockViewSlots } from "../dock/dockViewSlots";
import { DockedTeam } from "../team/DockedTeam";
import { hostAgent, TeamHostContext } from "../team/teamHost";
import { DockedDeliverable } from "../office/DockedDeliverable";
import { OfficeContext } from "../office/officeContext";
import { ExternalSessionsView } from "../external/ExternalSessionsView";
import { ExternalSidebar } from "../external/ExternalSidebar";
import { externalShown, useExternalSessions } from "../external/useExternalSessions";
import { personalWorkspace } from "../../model/conversations/companyAccess";
import "./window.css";

dockViewSlots.agents = DockedTeam;
dockViewSlots.artifact = DockedDeliverable;

export interface LegacyMainWindowProps {
  readonly lifecycle: LegacyLifecycle;
  readonly state: LifecycleState;
  // The window's state outlives connections; the root keeps one model.
  readonly model?: LegacyWindowModel;
}

/** The window over the lifecycle's connection. */
export function LegacyMainWindow({ lifecycle, state, model: given }: LegacyMainWindowProps) {
  const [model] = useState(() => given ?? createWindowModel({ sectionLoaders: SECTION_LOADERS }));
  const appLocale = useT().locale;
  useEffect(() => model.followLocale(appLocale === "en" ? "en" : "zh"), [model, appLocale]);
  const connection = connectionFrom(lifecycle, state);
  const client = connection?.client ?? null;
  const [collaborationOpen, setCollaborationOpen] = useState(false);
  const windowLocale = useWindowState(model).locale;
  useEffect(() => (client ? () => discardCollaborationModel(client) : undefined), [client]);
  const collaboration = collaborationOpen ? (
    <CollaborationOverlay
      client={client}
      locale={windowLocale}
      onClose={() => setCollaborationOpen(false)}
      onSignIn={() => {
        setCollaborationOpen(false);
        model.openSettingsOn("mobile");
      }}
    />
  ) : null;
  const dock = useDock(model, client);
  return (
    <DockContext.Provider value={dock}>
      {connection ? <LegacyWindowView connection={connection} model={model} collaborationOpen={collaborationOpen} onOpenCollaboration={() => setCollaborationOpen(true)} /> : null}
      {collaboration}
    </DockContext.Provider>
  );
}

export interface LegacyWindowViewProps {
  readonly connection: LegacyConnection;
  readonly model: LegacyWindowModel;
  // The collaboration overlay covers the window; it stays mounted underneath.
  readonly collaborationOpen?: boolean;
  readonly onOpenCollaboration?: () => void;
}

export function LegacyWindowView({ connection, model, collaborationOpen = false, onOpenCollaboration }: LegacyWindowViewProps) {
  const state = useWindowState(model);
  const { t } = useLegacyTranslator(state.locale);
  const search = useRef<HTMLInputElement>(null);
  const { client, engineInfo } = connection;
  useFollowThemeMode();
  const dock = useDockModel();
  const conversationModels = useConversationModels(model, client, engineInfo.cwd, connection.home, t);
  const roster = useRoster(conversationModels, state, engineInfo.cwd);
  const board = useAutomationBoard(model, client, conversationModels);
  const groups = useGroupsZone(model, connection, conversationModels, state, t);
  const office = useOfficeModel(model, client, conversationModels, t, connection.home, dock);
  const teamHost = useMemo(
    () => ({ client, agents: roster.map(hostAgent), openRuntimeSession: (id: string) => model.openLiveTerminal(id) }),
    [client, roster, model],
  );
  const external = useExternalSessions(model, client, state, t);

  useEffect(() => {
    model.attach(client, engineInfo.cwd);
    return () => model.detach(client);
  }, [model, client, engineInfo.cwd]);

  const covered = useRef(collaborationOpen);
  covered.current = collaborationOpen;
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (covered.current) return;
      const action = shortcutAction(event);
      if (!action) return;
      event.preventDefault();
      runShortcut(model, action, () => search.current?.focus());
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [model]);

  const texts = localTexts(WINDOW_TEXTS, state.locale);
  const offered = model.offeredContributions();
  const activeSpace = state.spaceDirectory?.spaces.find((space) => space.id === state.spaceDirectory?.activeId);
  const workbench = state.zone === "chat" || state.zone === "projects";

  const select = (id: string) => {
    if (id === CHAT_ID) return model.selectWorkbench();
    const contribution = offered.find((entry) => entry.id === id);
    if (contribution?.target && isZone(contribution.target)) model.setZone(contribution.target);
    else if (dock && contribution?.plugin && contribution.panelId) void startPluginPanel(dock, contribution.plugin, contribution.panelId);
  };
  const intent = (id: string) => {
    const target = offered.find((contribution) => contribution.id === id)?.target;
    if (target) model.preloadForZone(target);
  };

  return (
    <TranslationProvider locale={state.locale === "en" ? "en" : "zh-Hans"} t={t}>
      <TeamHostContext.Provider value={teamHost}>
      <OfficeContext.Provider value={office}>
      <div className="legacy-window" data-zone={state.zone} hidden={collaborationOpen}>
        <NavigationRail
          activePlace={state.settings.open ? "settings" : state.zone}
          items={railItems(offered, state, t)}
          labels={{ mainNavigation: t("mainNavigation"), settings: t("zoneSettings"), updateAvailable: t("updateAvail"), settingsShortcut: SETTINGS_SHORTCUT }}
          updateAvailable={connection.update.availableVersion}
          onSelect={select}
          onIntent={intent}
          onSelectSettings={() => model.setZone("settings")}
          onIntentSettings={() => model.preloadSection(state.settings.section)}
        />
        <aside className="legacy-side">
          <BrandBlock locale={state.locale} desktopVersion={connection.desktopVersion} spaceName={activeSpace?.name ?? ""}
            spaceSwitcher={<SpaceSwitcher directory={state.spaceDirectory} switching={state.spaceSwitching} locale={state.locale} spaces={conversationModels.spaces} />}
            launcher={onOpenCollaboration ? <CollaborationLauncher client={client} locale={state.locale} onOpen={onOpenCollaboration} /> : null}
          />
          {externalShown(state) ? <ExternalSidebar window={model} model={external} /> : workbench ? <ConversationSidebar ref={search} model={model} state={state} zone={state.zone} conversations={conversationModels} roster={roster} engineCwd={engineInfo.cwd} home={connection.home} /> : state.zone === "auto" ? <AutomationZoneSidebar board={board} model={model} state={state} /> : state.zone === "groups" ? <GroupsZoneSide zone={groups} loading={t("loading")} /> : state.zone === "office" ? <OfficeZoneSidebar office={office} locale={state.locale} personal={model.activeSpaceId() === "personal"} /> : <span className="legacy-side-fill" />}
          <WindowFooter locale={state.locale} engineInfo={engineInfo} />
        </aside>
        <main className="legacy-main">
          {connection.errorText ? (
            <div className="legacy-error-line" role="alert">
              <span className="legacy-engine-error">{connection.errorText}</span>
              <button type="button" className="ui-button" onClick={connection.dismissError}>
                {texts.dismissError}
              </button>
            </div>
          ) : null}
          <ConversationErrorLine models={conversationModels} locale={state.locale} />
          <DockErrorLine dismissLabel={texts.dismissError} />
          {externalShown(state) ? <ExternalSessionsView key={`${model.activeSpaceId()}:${engineInfo.pid ?? ""}`} model={external} client={client} personal={model.activeSpaceId() === "personal"} locale={state.locale} /> : state.zone === "groups" ? <GroupsZoneStage zone={groups} eyebrow={t("groupsEyebrow")} loading={t("loading")} /> : <ZoneContent state={state} conversations={conversationModels} roster={roster} model={model} board={board} engineCwd={engineInfo.cwd} office={office} client={client} />}
        </main>
        {state.spaceSwitching ? (
          <div className="legacy-shield" role="status">
            <strong>{texts.switchingSpace}</strong>
            <span>{texts.switchingSpaceHint}</span>
          </div>
        ) : null}
        <AgentOverlays model={model} state={state} models={conversationModels} roster={roster} client={client} />
        {state.settings.open ? <LegacySettingsDialog
            model={model}
            state={state}
            connection={connection}
            activeSpaceName={activeSpace?.name ?? ""}
            runRouteMutation={conversationModels.runRouteMutation}
            board={board}
            onCreateSkill={() =>
              conversationModels.conversations.startConversation(personalWorkspace(connection.home), null).then((id) => {
                if (id === null) return;
                conversationModels.conversations.stageDraft(id, t("skillCreationPrompt"));
                model.closeSettings();
              })
            }
            showError={(message) => conversationModels.conversations.setError(message)}
          /> : null}
      </div>
      </OfficeContext.Provider>
      </TeamHostContext.Provider>
    </TranslationProvider>
  );
}
