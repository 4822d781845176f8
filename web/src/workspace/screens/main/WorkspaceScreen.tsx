// The one screen of the Workspace interface once a connection stands. It owns
// the layout, the route, the header, the notices, find and export, and the
// small Workspace dialogs; the views of the other screens fill its slots.

import { lazy, Suspense, useCallback, useEffect, useRef, useState, useSyncExternalStore } from "react";
import { Toast } from "../../../ui/toast/Toast";
import { useChannelView } from "../../model/channels/useChannelView";
import type { WorkspaceModel } from "../../model/WorkspaceModel";
import { useBoundChannels } from "../channels/useBoundChannels";
import { channelExportSource } from "./channelExport";
import { ChatThread } from "./ChatThread";
import { FindBar } from "./FindBar";
import { agentDisplayName, agentTitle, runtimeLabel, workspaceLabel } from "../shared/labels";
import { MainHeader } from "./MainHeader";
import { MainNotices } from "./MainNotices";
import type { MenuItem } from "./MoreMenu";
import { CHAT_ROUTE, type Route } from "../shared/routes";
import { useScreenScope } from "./screenScope";
import { keepScroll, restoreScroll, type KeptScroll } from "./settingsScroll";
import { SidebarFrame } from "./SidebarFrame";
import type { SettingsPage, SlotBase } from "../shared/slotProps";
import { MAIN_SLOTS, type MainSlots } from "./slots";
import { useConversationExport } from "./useConversationExport";
import { useRoute } from "./useRoute";
import { useChatFollow } from "../../../ui/scroll/useChatFollow";
import { NewWorkspaceDialog, RenameWorkspaceDialog } from "./WorkspaceDialogs";
import { WelcomeCard } from "./WelcomeCard";
import { preloadDeferredSlots } from "./deferredSlots";
import { whenIdle } from "../../../ui/lazy/whenIdle";
import { UpdateToast } from "../settings/updates/UpdateToast";
import { useDeviceSettings } from "../settings/updates/useDeviceSettings";
import "./main.css";
import { useT } from "../../../i18n/TranslationContext";

const WorkspaceBrowserExtension = lazy(() => import("../browser/WorkspaceBrowserExtension"));

export type WorkspaceMode = "workspace" | "lab";

export interface WorkspaceScreenProps {
  readonly model: WorkspaceModel;
  // Non-empty while the connection is lost; used only as a flag.
  readonly disconnected: string;
  readonly onReconnect: () => void;
  readonly root: string;
  readonly mode: WorkspaceMode;
  readonly slots?: MainSlots;
}

interface Notice {
  readonly id: number;
  readonly scope: string;
  readonly text: string;
  readonly undo?: () => Promise<void>;
}

const NARROW = 1100;
const isNarrow = () => window.innerWidth < NARROW;
const platform = () => (navigator.platform.includes("Mac") ? "macos" : "other");
const RUNNING_STATES = new Set(["running", "draining"]);

export function WorkspaceScreen({ model, disconnected: lostText, onReconnect, root, mode, slots = MAIN_SLOTS }: WorkspaceScreenProps) {
  const { t, locale, phrase } = useT();
  const view = useSyncExternalStore(model.subscribe, model.getSnapshot);
  const disconnected = lostText !== "";
  const scope = useScreenScope(view);
  const channels = useBoundChannels(model, view.workspace);
  const channelView = useChannelView(channels);
  const leaveChannel = useCallback(() => channels.clearSelection(), [channels]);
  const [route, navigate] = useRoute(leaveChannel);

  const [notice, setNotice] = useState<Notice | null>(null);
  const noticeCount = useRef(0);
  const showNotice = useCallback(
    (text: string, undo?: () => Promise<void>) => {
      noticeCount.current += 1;
      setNotice({ id: noticeCount.current, scope, text, undo });
    },
    [scope],
  );

  const [findOpen, setFindOpen] = useState(false);
  const [query, setQuery] = useState("");
  const [browserOpen, setBrowserOpen] = useState(false);
  const [inspectorOpen, setInspectorOpen] = useState(false);
  const [settings, setSettings] = useState<{ open: boolean; page: SettingsPage }>({ open: false, page: "overview" });
  const [newWorkspaceOpen, setNewWorkspaceOpen] = useState(false);
  const [renameOpen, setRenameOpen] = useState(false);
  const groupOpened = useRef(false);

  // The screens the first view did not need, fetched once it is on screen.
  useEffect(() => whenIdle(preloadDeferredSlots), []);

  // A new scope drops everything that belonged to the old one.
  useEffect(() => {
    setFindOpen(false);
    setQuery("");
    setNotice(null);
    setRenameOpen(false);
    setBrowserOpen(false);
    groupOpened.current = false;
  }, [scope]);

  const workspace = view.workspace;
  const agents = workspace?.agents ?? view.roster;
  const agent = agents.find((entry) => entry.agentId === view.agentId);
  const mainAgent = agents.find((entry) => entry.kind === "main");
  const executionMode = view.directory?.executionMode;
  const production = executionMode === "workspace";
  const labMode = executionMode === "ouq-wkrw-nwp" ? "approved" : "synthetic";
  const inChannel = route.section === "channel";
  const running = RUNNING_STATES.has(workspace?.conversation.state ?? "");
  // A deleted colleague's conversation can only be read: nothing in the
  // header may start work for it or manage it.
  const readOnly = route.section === "chat" && agent?.state === "archived";
  const inspectorAvailable = Boolean(workspace && slots.Inspector) && !readOnly;
  const dialogOpen = settings.open || newWorkspaceOpen || renameOpen;
  const device = useDeviceSettings(model, production);

  // --- scrolling ---
  const scrollArea = useRef<HTMLDivElement>(null);
  const endMarker = useRef<HTMLDivElement>(null);
  const composerFocus = useRef<{ focus(): void } | null>(null);
  const historyLength = workspace?.conversation.history.length ?? 0;
  const revision = workspace?.conversation.revision ?? "";
  // The group thread follows its own end with the same follower.
  const chatFollow = useChatFollow(scrollArea, {
    enabled: route.section === "chat",
    scope: JSON.stringify([scope, view.agentId, route.section]),
    lastMessage: String(historyLength),
    pendingKey: view.sending ? `${revision}:${historyLength}` : null,
  });
  useEffect(() => {
    if (route.section === "chat" && view.agentId) composerFocus.current?.focus();
  }, [view.agentId, route.section]);

  useEffect(() => {
    if (disconnected || inChannel || !running) return;
    return model.watchStaleConversation();
  }, [model, disconnected, inChannel, running]);

  // --- navigation ---
  const goTo = useCallback((next: Route) => navigate(next), [navigate]);

  const openChannel = useCallback(
    (channelId: string) => {
      groupOpened.current = true;
      goTo({ section: "channel", tab: "people", channelId });
    },
    [goTo],
  );

  // Landing on the group the user last had open, once for each new scope.
  const landedScope = useRef<string | null>(null);
  const catalog = channelView.catalog;
  useEffect(() => {
    if (scope === "" || channelView.scope !== scope || !catalog || landedScope.current === scope) return;
    const first = landedScope.current === null;
    landedScope.current = scope;
    const preferred = channels.preferredChannelId();
    const known = preferred !== null && catalog.channels.some((entry) => entry.id === preferred);
    if (first) {
      if (known && route.section === "chat") openChannel(preferred);
    } else if (known) {
      openChannel(preferred);
    } else if (route.section === "channel") {
      goTo(CHAT_ROUTE);
    }
  }, [scope, channelView.scope, catalog, channels, route.section, openChannel, goTo]);

  const openAgent = useCallback(
    async (agentId: string, approvalId?: string) => {
      const before = model.getSnapshot();
      if (!before.workspace || disconnected) return;
      goTo(CHAT_ROUTE);
      if (agentId === before.agentId && !groupOpened.current) await model.refresh();
      else await model.selectAgent(agentId);
      groupOpened.current = false;
      const after = model.getSnapshot();
      const unchanged = after.workspaceId === before.workspaceId && after.agentId === agentId;
      if (unchanged && approvalId) {
        const card = document.getElementById(`approval-${approvalId}`);
        card?.scrollIntoView({ block: "nearest" });
        card?.focus();
      }
    },
    [model, disconnected, goTo],
  );

  const discussNewColleague = useCallback(async () => {
    if (!mainAgent) return;
    await openAgent(mainAgent.agentId);
    const now = model.getSnapshot();
    if (now.workspaceId === view.workspaceId && now.agentId === mainAgent.agentId) model.setDraft(t("ws.colleagues.prompt"));
  }, [mainAgent, openAgent, model, view.workspaceId, t]);

  const keptScroll = useRef<KeptScroll | null>(null);
  const scrollKey = JSON.stringify([scope, view.agentId, route.section, route.tab, route.channelId ?? null]);
  const scrollKeyRef = useRef(scrollKey);
  scrollKeyRef.current = scrollKey;
  const openSettings = useCallback((page?: SettingsPage) => {
    keptScroll.current = keepScroll(scrollArea.current, scrollKeyRef.current);
    setSettings((current) => ({ open: true, page: page ?? current.page }));
  }, []);

  const chooseWorkspace = useCallback(
    (workspaceId: string) => {
      setSettings((current) => ({ ...current, open: false }));
      goTo(CHAT_ROUTE);
      void model.selectWorkspace(workspaceId);
    },
    [model, goTo],
  );

  const createWorkspace = async (name: string) => {
    await model.createWorkspace(name);
    if (!model.getSnapshot().error) {
      setNewWorkspaceOpen(false);
      goTo(CHAT_ROUTE);
    }
  };

  const onConnect = production
    ? slots.Settings
      ? () => openSettings("connections")
      : null
    : labMode === "approved"
      ? () => void model.addApprovedConnection()
      : () => void model.addSynthetic();

  // --- header ---
  const currentEntry = view.directory?.workspaces.find((entry) => entry.workspaceId === view.workspaceId);
  const workspaceName = currentEntry ? workspaceLabel(currentEntry, locale) : "";
  const agentName = agentDisplayName(agent);
  let title = agentName || "Tavo";
  if (route.section === "workspace") title = t("vg.workspace");
  else if (route.section === "colleagues") title = t("ws.nav.colleagues");
  const loadedChannel = channelView.channel?.channel;
  const shownChannel = inChannel
    ? loadedChannel?.id === route.channelId
      ? loadedChannel
      : catalog?.channels.find((entry) => entry.id === route.channelId)
    : undefined;
  if (inChannel) title = shownChannel?.name || t("ws.channels.local");
  let subtitle = t("ws.welcome.title");
  if (inChannel) {
    subtitle = (shownChannel?.memberIds ?? [])
      .map((memberId) => agentDisplayName(agents.find((entry) => entry.agentId === memberId)))
      .filter((name) => name !== "")
      .join(" · ");
  } else if (agent && route.section === "chat") {
    // The directory and the overview speak for the whole Workspace, not for the agent selected before.
    const role = agent.kind === "main" ? phrase("orchestrator") : agentTitle(agent, locale) || t("ws.role.colleague");
    const runtime = runtimeLabel(agent);
    subtitle = runtime ? `${role} · ${runtime}` : role;
  }

  const exporter = useConversationExport(phrase, showNotice);
  const shownGroupConversation = inChannel && channelView.channel?.channel.id === route.channelId ? channelView.channel : null;
  const exportConversation = () =>
    void exporter.run(() =>
      shownGroupConversation
        ? channelExportSource(shownGroupConversation, phrase("exportYou"), phrase("unknownAuthor"))
        : {
            title: agentName || "Tavo",
            messages: model.getSnapshot().workspace?.conversation.history ?? [],
            start: model.getSnapshot().localHistoryStart,
          },
    );

  const moreButton = useRef<HTMLButtonElement>(null);
  const manageButton = useRef<HTMLButtonElement>(null);
  const menuItems: MenuItem[] = [
    { id: "browser", label: phrase("browser"), disabled: !workspace, onSelect: () => (setInspectorOpen(false), setBrowserOpen(true)) },
    { id: "export", label: phrase("export"), disabled: !workspace || exporter.exporting || (inChannel && !shownGroupConversation), onSelect: exportConversation },
    { id: "find", label: phrase("find"), disabled: !workspace, onSelect: () => setFindOpen(true) },
  ];
  const conversation = workspace?.conversation;
  const newSession =
    route.section === "chat" && !readOnly && model.supportsNativeSessions() && conversation?.nativeSession
      ? {
          disabled:
            disconnected ||
            view.sending ||
            view.runtimeChanging ||
            view.pendingUnknown ||
            running ||
            Boolean(conversation.pendingQuestion) ||
            (conversation.pendingInteractions?.length ?? 0) > 0,
          run: () => void model.newNativeSession(),
        }
      : null;
  const toggleInspector = useCallback(() => {
    setBrowserOpen((wasOpen) => {
      if (wasOpen) setInspectorOpen(true);
      else setInspectorOpen((open) => !open);
      return false;
    });
  }, []);
  const manage = inspectorAvailable ? { shown: inspectorOpen && !browserOpen, toggle: toggleInspector, ref: manageButton } : null;

  // --- keyboard ---
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      const command = event.metaKey || event.ctrlKey;
      if (command && !event.altKey && event.key.toLowerCase() === "i" && !event.isComposing && !dialogOpen) {
        if (readOnly || (!slots.Inspector && !browserOpen)) return;
        event.preventDefault();
        toggleInspector();
      } else if (command && event.key === "," && slots.Settings) {
        event.preventDefault();
        openSettings();
      } else if (event.key === "Escape" && isNarrow() && !dialogOpen && !event.defaultPrevented) {
        if (inspectorOpen && inspectorAvailable && !browserOpen) {
          setInspectorOpen(false);
          manageButton.current?.focus();
        } else if (browserOpen) {
          setBrowserOpen(false);
          moreButton.current?.focus();
        }
      }
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [dialogOpen, browserOpen, inspectorOpen, inspectorAvailable, readOnly, toggleInspector, openSettings, slots.Inspector, slots.Settings]);

  const closeSettings = () => {
    setSettings((current) => ({ ...current, open: false }));
    // After the dialog has gone and the area has its content back.
    requestAnimationFrame(() => restoreScroll(scrollArea.current, keptScroll.current, scrollKeyRef.current));
  };

  // The skill prompt goes to the main agent of the chosen Workspace.
  const createSkill = async (workspaceId: string) => {
    if (model.getSnapshot().workspaceId !== workspaceId) await model.selectWorkspace(workspaceId);
    const now = model.getSnapshot();
    const main = now.workspace?.workspaceId === workspaceId ? now.workspace.agents.find((entry) => entry.kind === "main") : undefined;
    if (!main) return;
    if (now.agentId !== main.agentId) await model.selectAgent(main.agentId);
    if (model.getSnapshot().agentId !== main.agentId) return;
    setSettings((current) => ({ ...current, open: false }));
    goTo(CHAT_ROUTE);
    model.setDraft(t("skillCreationPrompt"));
  };

  // --- content ---
  const base: SlotBase = { model, view, disconnected, scope };
  const focusComposer = () => composerFocus.current?.focus();
  const sectionProps = {
    ...base,
    route,
    openAgent: (id: string, approval?: string) => void openAgent(id, approval),
    discussNewColleague: () => void discussNewColleague(),
    openSettings,
    openChannel,
    navigate: goTo,
    focusComposer,
  };
  let content: React.ReactNode = null;
  if (route.section === "workspace" && workspace) content = slots.WorkspaceOverview && <slots.WorkspaceOverview {...sectionProps} />;
  else if (inChannel && workspace) content = slots.Channel && <slots.Channel {...sectionProps} />;
  else if (route.section === "colleagues" && workspace) content = slots.Colleagues && <slots.Colleagues {...sectionProps} />;
  else if (!workspace && view.loading && view.workspaceId) content = <p className="main-loading">{t("common.loading")}</p>;
  else if (workspace && route.section === "chat") {
    content = (
      <ChatThread
        {...base}
        theme={device.theme}
        slots={slots}
        production={production}
        labMode={labMode}
        onConnect={onConnect}
        onChip={(text) => model.setDraft(text)}
        onNewColleague={() => void discussNewColleague()}
        historyOffset={view.localHistoryStart}
        openAgent={(id) => void openAgent(id)}
        openSettings={openSettings}
        showNotice={showNotice}
        endRef={endMarker}
        follow={chatFollow.keep}
        focusComposer={focusComposer}
      />
    );
  } else if (!workspace && !view.loading) {
    content = (
      <WelcomeCard
        canCreate={!view.directory?.workspaces.some((entry) => entry.active)}
        loading={view.loading}
        production={production}
        onCreate={() => setNewWorkspaceOpen(true)}
      />
    );
  }

  const rightPane = browserOpen && workspace ? "browser" : inspectorOpen && inspectorAvailable ? "inspector" : null;
  const findRevision = `${scope}|${workspace?.conversation.revision ?? ""}|${historyLength}|${shownGroupConversation?.revision ?? ""}`;
  const shownNotice = notice && notice.scope === scope ? notice : null;

  return (
    <div className="main-screen" data-workspace-mode={mode} data-platform={platform()} lang={locale} data-right-pane={rightPane ?? "none"}>
      <SidebarFrame
        {...base}
        slots={slots}
        route={route}
        inert={dialogOpen}
        openAgent={(id) => openAgent(id)}
        openChannel={openChannel}
        navigate={goTo}
        openInspector={slots.Inspector ? () => (setBrowserOpen(false), setInspectorOpen(true)) : undefined}
        discussNewColleague={() => void discussNewColleague()}
        openSettings={openSettings}
        showNotice={showNotice}
        chooseWorkspace={chooseWorkspace}
        renameWorkspace={currentEntry ? () => setRenameOpen(true) : null}
      />
      <main
        className="main-column"
        inert={dialogOpen}
        data-workspace-id={view.workspaceId ?? ""}
        onPointerDown={() => isNarrow() && inspectorOpen && setInspectorOpen(false)}
      >
        <MainHeader
          key={scope}
          title={title}
          subtitle={subtitle}
          agent={agent}
          inChannel={inChannel}
          menuItems={menuItems}
          moreButton={moreButton}
          newSession={newSession}
          manage={manage}
          onSettings={slots.Settings ? () => openSettings() : null}
        />
        {findOpen && (
          <FindBar
            area={scrollArea}
            query={query}
            onQueryChange={setQuery}
            revision={findRevision}
            onClose={() => setFindOpen(false)}
          />
        )}
        <MainNotices view={view} disconnected={disconnected} onReconnect={onReconnect} showUsage={!inChannel && agent?.kind === "colleague"} />
        <div ref={scrollArea} className="main-scroll">
          {content}
        </div>
        {/* In the column's flow, between the conversation and the composer: a toast takes its own room and covers nothing. */}
        <div className="main-toasts">
          {shownNotice && (
            <Toast
              id={shownNotice.id}
              text={shownNotice.text}
              onClose={() => setNotice(null)}
              dismissLabel={phrase("dismiss")}
              undoLabel={phrase("undo")}
              undoFailedText={phrase("archiveFailed")}
              onUndo={shownNotice.undo}
            />
          )}
          {slots.Settings && !settings.open && <UpdateToast controller={device.updates} onView={() => openSettings("updates")} />}
        </div>
        {route.section === "chat" && workspace && slots.Composer && (
          <footer className="main-footer">
            <slots.Composer
              {...base}
              focusRef={composerFocus}
              showNotice={showNotice}
              openInspector={slots.Inspector ? () => (setBrowserOpen(false), setInspectorOpen(true)) : null}
            />
          </footer>
        )}
        {inChannel && workspace && slots.ChannelComposer && (
          <footer className="main-footer">
            <slots.ChannelComposer {...base} focusRef={composerFocus} openSettings={openSettings} />
          </footer>
        )}
      </main>
      {rightPane === "browser" && (
        <aside className="main-pane main-pane-browser" inert={dialogOpen}>
          <Suspense fallback={<p className="main-loading">{t("common.loading")}</p>}>
            <WorkspaceBrowserExtension key={scope} label={workspaceName} inert={dialogOpen} onClose={() => setBrowserOpen(false)} />
          </Suspense>
        </aside>
      )}
      {rightPane === "inspector" && slots.Inspector && (
        <aside className="main-pane" inert={dialogOpen}>
          <slots.Inspector {...base} route={route} onClose={() => setInspectorOpen(false)} openSettings={openSettings} showNotice={showNotice} />
        </aside>
      )}
      {settings.open && slots.Settings && workspace && (
        <slots.Settings
          key={view.workspaceId ?? ""}
          {...base}
          page={settings.page}
          root={root}
          production={production}
          onClose={closeSettings}
          createSkill={(workspaceId) => void createSkill(workspaceId)}
          device={device}
        />
      )}
      {newWorkspaceOpen && <NewWorkspaceDialog loading={view.loading} onCreate={(name) => void createWorkspace(name)} onClose={() => setNewWorkspaceOpen(false)} />}
      {renameOpen && currentEntry && (
        <RenameWorkspaceDialog
          label={workspaceName}
          onRename={(name) => model.renameWorkspace(name, currentEntry.workspaceId)}
          onFailed={() => showNotice(phrase("changeFailed"))}
          onClose={() => setRenameOpen(false)}
        />
      )}
    </div>
  );
}
