// The sidebar roster: the main agent, the colleagues and the groups of the
// Workspace, arranged by the user with pins, folders and hidden entries, with
// unread counts, a context menu, inline rename and deleting with undo.

import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import type { ArchiveStatus } from "../../core/archiveRecords";
import type { AgentRecord, WorkspaceView } from "../../core/workspaceView";
import { useChannelView } from "../../model/channels/useChannelView";
import { ChannelDialog } from "../channels/ChannelDialog";
import { channelColleagues } from "../channels/colleagues";
import { useBoundChannels } from "../channels/useBoundChannels";
import { useOverview } from "../colleagues/overviewStore";
import { ColleagueAvatar } from "../shared/ColleagueAvatar";
import { agentDisplayName, workspaceLabel } from "../shared/labels";
import type { SidebarSlotProps } from "../shared/slotProps";
import { runArchiveFlow, type ArchiveHost } from "./archiveFlow";
import { ContextMenu, type ContextItem } from "../../../ui/contextMenu/ContextMenu";
import { colleagueEntries, groupEntries, latestLine } from "./rosterEntries";
import { ArchiveConfirmDialog, NewFolderDialog } from "./RosterDialogs";
import { renameGroup } from "./groupRename";
import { folderNames, groupEntryId, syncReadCounts } from "./rosterPreferences";
import { RosterRow, type RenameState } from "./RosterRow";
import { badgeCount, badgeText, previewLine, rosterSections, type RosterEntry } from "./rosterSections";
import { RosterMenu } from "./RosterMenu";
import { useRosterPreferences } from "./useRosterPreferences";
import { WorkspaceMenu } from "./WorkspaceMenu";
import "../../../ui/controls/controls.css";
import "./roster.css";
import { useT } from "../../../i18n/TranslationContext";

interface MenuState {
  readonly id: string;
  readonly x: number;
  readonly y: number;
}

const RUNNING = new Set(["running", "draining"]);

export function Roster(props: SidebarSlotProps) {
  const { t, phrase, locale } = useT();
  const { model, view, disconnected, scope, route, showNotice } = props;
  const workspace = view.workspace;
  const agents = useMemo(() => workspace?.agents ?? [], [workspace]);
  const mainAgent = agents.find((agent) => agent.kind === "main");
  const { overview } = useOverview(model, workspace);
  const channels = useBoundChannels(model, workspace);
  const channelView = useChannelView(channels);
  const prefs = useRosterPreferences(view.workspaceId);
  const shownChannelId = route.section === "channel" ? (route.channelId ?? null) : null;

  const [search, setSearch] = useState("");
  const [newOpen, setNewOpen] = useState(false);
  const [hiddenOpen, setHiddenOpen] = useState(false);
  const [menu, setMenu] = useState<MenuState | null>(null);
  const [rename, setRename] = useState<RenameState | null>(null);
  const [folderFor, setFolderFor] = useState<string | null>(null);
  const [creatingGroup, setCreatingGroup] = useState(false);
  const [confirm, setConfirm] = useState<{ agent: AgentRecord; name: string; status: ArchiveStatus; scope: string } | null>(null);
  const [archiving, setArchiving] = useState(false);
  const newButton = useRef<HTMLButtonElement>(null);
  const scopeRef = useRef(scope);
  scopeRef.current = scope;

  // A new scope closes everything that belonged to the old one.
  useEffect(() => {
    setMenu(null);
    setRename(null);
    setFolderFor(null);
    setConfirm(null);
    setHiddenOpen(false);
    setNewOpen(false);
  }, [scope]);

  const catalog = channelView.supported ? channelView.catalog : null;
  const groups = useMemo(() => catalog?.channels ?? [], [catalog]);
  useEffect(() => {
    if (!catalog) return;
    const next = syncReadCounts(prefs.map, groups as readonly { id: string; messageCount?: number }[], shownChannelId);
    if (next) prefs.replace(next);
  }, [catalog, groups, shownChannelId, prefs]);

  const phrases = useMemo(
    () => ({
      groupMember: phrase("groupMember"),
      groupMembers: (n: number) => phrase("groupMembers", { n }),
      activityUnavailable: phrase("activityUnavailable"),
      noMessages: phrase("noMessages"),
    }),
    [phrase],
  );
  const entries = useMemo(
    () => [...colleagueEntries(agents, overview.snapshots, overview.activity, locale), ...groupEntries(groups, prefs.map, shownChannelId, phrases)],
    [agents, overview, locale, groups, prefs.map, shownChannelId, phrases],
  );
  const sections = useMemo(() => rosterSections(entries, prefs.map, search, locale), [entries, prefs.map, search, locale]);
  const currentId = shownChannelId ? groupEntryId(shownChannelId) : route.section === "chat" ? view.agentId : null;
  const loading = view.loading;

  // --- actions ---
  const openEntry = useCallback(
    (entry: { id: string; kind: string }) => {
      if (prefs.map[entry.id]?.unread) prefs.update(entry.id, { unread: false });
      if (entry.kind === "group") props.openChannel(entry.id.slice("channel:".length));
      else void props.openAgent(entry.id);
    },
    [prefs, props],
  );

  const agentById = (id: string) => agents.find((agent) => agent.agentId === id);
  const snapshotOf = (id: string): WorkspaceView | undefined => overview.snapshots.find((snapshot) => snapshot.selectedAgentId === id);
  const canNewSession = (agent: AgentRecord | undefined) => {
    if (!agent || !model.supportsNativeSessions()) return false;
    const native = snapshotOf(agent.agentId)?.conversation.nativeSession as { runtimeId?: unknown } | null | undefined;
    return Boolean(native && agent.runtime && native.runtimeId === agent.runtime.id);
  };
  const newSession = async (agentId: string) => {
    await props.openAgent(agentId);
    const now = model.getSnapshot();
    const conversation = now.workspace?.conversation;
    if (now.agentId !== agentId || !conversation || RUNNING.has(conversation.state) || !conversation.nativeSession) return;
    if (!model.supportsNativeSessions()) return;
    await model.newNativeSession();
  };
  const manage = async (entry: { id: string; kind: string }) => {
    openEntry(entry);
    if (entry.kind !== "group") await props.openAgent(entry.id);
    if (entry.kind === "group" || model.getSnapshot().agentId === entry.id) props.openInspector?.();
  };

  const archiveHost: ArchiveHost = {
    model,
    phrase,
    scope: () => scopeRef.current,
    confirm: (agent, name, status) => setConfirm({ agent, name, status, scope: scopeRef.current }),
    closeConfirm: () => setConfirm(null),
    notify: (text, undo) => showNotice(text, undo),
  };
  const archive = async (agent: AgentRecord, name: string, status?: ArchiveStatus) => {
    if (archiving) return;
    setArchiving(true);
    try {
      await runArchiveFlow(archiveHost, agent, name, status);
    } finally {
      setArchiving(false);
    }
  };

  const startRename = (entry: RosterEntry) => setRename({ id: entry.id, text: entry.name, pending: false, duplicate: false });
  const changeRename = (text: string) => {
    const wanted = text.trim().toLocaleLowerCase();
    const duplicate = !rename?.id.startsWith("channel:") && agents.some(
      (agent) => agent.state === "active" && agent.agentId !== rename?.id && agentDisplayName(agent).trim().toLocaleLowerCase() === wanted && wanted !== "",
    );
    setRename((current) => (current ? { ...current, text, duplicate } : current));
  };
  const commitRename = async () => {
    if (!rename || rename.pending || rename.text.trim() === "") return;
    const name = rename.text.trim();
    const agent = agentById(rename.id);
    const channelId = rename.id.startsWith("channel:") ? rename.id.slice("channel:".length) : null;
    if (!agent && !channelId) return;
    const started = scopeRef.current;
    setRename({ ...rename, pending: true });
    try {
      if (agent) await model.updateAgentPersona(agent, { ...identityOf(agent), displayName: name });
      else {
        props.openChannel(channelId!);
        if (!(await renameGroup(channels, channelId!, name, () => scopeRef.current === started))) throw new Error(phrase("changeFailed"));
      }
      if (scopeRef.current === started) setRename(null);
    } catch {
      if (scopeRef.current !== started) return;
      setRename((current) => (current ? { ...current, pending: false } : current));
      showNotice(phrase("changeFailed"));
    }
  };

  const menuItems = (id: string): { title: string; items: ContextItem[] } | null => {
    const pref = prefs.map[id] ?? {};
    const unreadItem: ContextItem = {
      id: "unread",
      label: phrase(pref.unread ? "read" : "unread"),
      onSelect: () => prefs.update(id, { unread: !pref.unread }),
    };
    if (mainAgent && id === mainAgent.agentId) {
      const items: ContextItem[] = [unreadItem, { id: "manage", label: phrase("manageTavo"), onSelect: () => void manage({ id, kind: "main" }) }];
      if (canNewSession(mainAgent)) items.push({ id: "newSession", label: phrase("newSession"), onSelect: () => void newSession(id) });
      return { title: agentDisplayName(mainAgent) || "Tavo", items };
    }
    const entry = entries.find((candidate) => candidate.id === id);
    if (!entry) return null;
    const colleague = entry.kind === "colleague" ? agentById(id) : undefined;
    const folders = folderNames(prefs.map);
    const section = pref.section ?? "";
    const submenu: ContextItem[] = folders.map((name) => ({
      id: `folder-${name}`,
      label: name === section ? `${name} ${phrase("current")}` : name,
      checked: name === section,
      onSelect: () => prefs.update(id, { section: name }),
    }));
    submenu.push({ id: "newFolder", label: phrase("newFolder"), separatorBefore: folders.length > 0, onSelect: () => setFolderFor(id) });
    if (section !== "") submenu.push({ id: "removeFolder", label: phrase("removeFolder"), onSelect: () => prefs.update(id, { section: "" }) });
    const items: ContextItem[] = [
      { id: "pin", label: phrase(pref.pinned ? "unpin" : "pin"), onSelect: () => prefs.update(id, { pinned: !pref.pinned }) },
      unreadItem,
      { id: "folder", label: phrase("folder"), submenu },
    ];
    items.push({ id: "rename", label: phrase(colleague ? "renameColleague" : "renameGroup"), separatorBefore: true, onSelect: () => startRename(entry) });
    items.push({ id: "manage", label: phrase(entry.kind === "group" ? "manageGroup" : "manageColleague"), hint: "Ctrl+I", onSelect: () => void manage(entry) });
    if (colleague && canNewSession(colleague)) items.push({ id: "newSession", label: phrase("newSession"), onSelect: () => void newSession(id) });
    items.push({
      id: "hide",
      label: phrase(pref.hidden ? "show" : "hide"),
      separatorBefore: true,
      onSelect: () => {
        prefs.update(id, { hidden: !pref.hidden });
        if (!pref.hidden) showNotice(phrase("hiddenNotice", { name: entry.name }), async () => prefs.update(id, { hidden: false }));
      },
    });
    if (colleague && model.supportsAgentArchive() && !archiving) {
      items.push({ id: "delete", label: phrase("deleteColleague"), danger: true, onSelect: () => void archive(colleague, entry.name) });
    }
    return { title: entry.name, items };
  };

  // --- rendering ---
  const avatarFor = (entry: RosterEntry) =>
    entry.kind === "group" ? (
      <span className="avatar avatar-group roster-group-icon" aria-hidden="true">
        #
      </span>
    ) : (
      <ColleagueAvatar agent={agentById(entry.id)} large />
    );
  const row = (entry: RosterEntry, hiddenTag = false) => (
    <li key={entry.id}>
      <RosterRow
        entry={entry}
        avatar={avatarFor(entry)}
        badge={badgeCount(entry, prefs.map)}
        current={entry.id === currentId}
        disabled={loading}
        hiddenTag={hiddenTag}
        rename={rename?.id === entry.id ? rename : null}
        tooltipsAllowed={menu === null}
        duplicateText={t("ws.approval.duplicateName")}
        onSelect={() => openEntry(entry)}
        onMenu={(x, y) => setMenu({ id: entry.id, x, y })}
        onRenameChange={changeRename}
        onRenameCommit={() => void commitRename()}
        onRenameCancel={() => setRename(null)}
      />
    </li>
  );
  const list = (items: readonly RosterEntry[], hiddenTags = false) => <ul className="roster-list">{items.map((entry) => row(entry, hiddenTags && Boolean(prefs.map[entry.id]?.hidden)))}</ul>;

  const mainLine = mainAgent ? previewLine(latestLine(workspace?.selectedAgentId === mainAgent.agentId ? workspace : snapshotOf(mainAgent.agentId)).preview) : "";
  const mainCurrent = Boolean(mainAgent && currentId === mainAgent.agentId);
  const colleagueTotal = agents.filter((agent) => agent.kind === "colleague" && agent.state === "active").length;
  const shownMenu = menu ? menuItems(menu.id) : null;
  const currentEntry = view.directory?.workspaces.find((entry) => entry.workspaceId === view.workspaceId);
  const workspaceName = currentEntry ? workspaceLabel(currentEntry, locale) : t("vg.workspace");
  const canNewGroup = channelView.supported && !disconnected;

  return (
    <nav className="roster" aria-label={t("ws.roster.colleagues")}>
      <div className="roster-top">
        <input
          className="roster-search"
          type="search"
          value={search}
          placeholder={phrase("search")}
          aria-label={phrase("search")}
          onChange={(event) => setSearch(event.target.value)}
        />
        <div className="roster-new">
          <button ref={newButton} type="button" className="ui-button" aria-haspopup="menu" aria-expanded={newOpen} onClick={() => setNewOpen((open) => !open)}>
            {phrase("new")}
          </button>
          {newOpen && (
            <RosterMenu
              entries={[
                { kind: "item", id: "colleague", label: phrase("newColleague"), onSelect: props.discussNewColleague },
                ...(canNewGroup ? [{ kind: "item", id: "group", label: phrase("newGroup"), onSelect: () => setCreatingGroup(true) } as const] : []),
              ]}
              button={newButton}
              className="roster-new-menu"
              onClose={() => setNewOpen(false)}
            />
          )}
        </div>
      </div>

      {mainAgent && (
        <button
          type="button"
          className="roster-row roster-main"
          aria-current={mainCurrent ? "true" : undefined}
          disabled={loading}
          onClick={() => openEntry({ id: mainAgent.agentId, kind: "main" })}
          onContextMenu={(event) => {
            event.preventDefault();
            setMenu({ id: mainAgent.agentId, x: event.clientX, y: event.clientY });
          }}
          onKeyDown={(event) => {
            if (event.key === "ContextMenu" || (event.key === "F10" && event.shiftKey)) {
              event.preventDefault();
              const box = event.currentTarget.getBoundingClientRect();
              setMenu({ id: mainAgent.agentId, x: box.right, y: box.bottom });
            }
          }}
        >
          <ColleagueAvatar agent={mainAgent} large />
          <span className="roster-row-text">
            <span className="roster-row-head">
              <span className="roster-row-name">{agentDisplayName(mainAgent) || "Tavo"}</span>
              <span className="roster-row-role">· {phrase("orchestrator")}</span>
            </span>
            <span className="roster-row-line">
              <span className="roster-row-preview">{mainLine || phrase("orchestrator")}</span>
              {prefs.map[mainAgent.agentId]?.unread && <span className="roster-badge">1</span>}
            </span>
          </span>
        </button>
      )}

      <button type="button" className="roster-needs" onClick={() => props.navigate?.({ section: "colleagues", tab: "tasks" })}>
        <span>{phrase("needsYou")}</span>
        {overview.tasksTabBadge > 0 && <span className="roster-badge">{badgeText(overview.tasksTabBadge)}</span>}
      </button>

      <div className="roster-scroll">
        {sections.pinned.length > 0 && (
          <section aria-label={phrase("pinned")}>
            <h3 className="roster-heading">{phrase("pinned")}</h3>
            {list(sections.pinned)}
          </section>
        )}
        {sections.folders.map((folder) => (
          <section key={folder.id} aria-label={folder.name}>
            <button
              type="button"
              className="roster-heading roster-folder"
              aria-expanded={!folder.collapsed}
              onClick={() => prefs.update(folder.id, { collapsed: !folder.collapsed })}
            >
              <span className="roster-folder-name">
                {folder.name} · {folder.entries.length}
              </span>
              {folder.collapsed && folder.unread > 0 && <span className="roster-badge">{badgeText(folder.unread)}</span>}
            </button>
            {!folder.collapsed && list(folder.entries)}
          </section>
        ))}
        {sections.recent.length > 0 && (
          <section aria-label={phrase("recent")}>
            {!sections.searching && <h3 className="roster-heading">{phrase("recent")}</h3>}
            {list(sections.recent, sections.searching)}
          </section>
        )}
        {sections.searching && sections.recent.length === 0 && <p className="roster-empty">{phrase("empty")}</p>}
        {!sections.searching && sections.hidden.length > 0 && (
          <section>
            <button type="button" className="roster-heading roster-folder" aria-expanded={hiddenOpen} onClick={() => setHiddenOpen((open) => !open)}>
              {phrase("hiddenCount", { n: sections.hidden.length })}
            </button>
            {hiddenOpen && (
              <ul className="roster-list">
                {sections.hidden.map((entry) => (
                  <li key={entry.id} className="roster-hidden-row">
                    {row(entry).props.children}
                    <button type="button" className="ui-button roster-show" onClick={() => prefs.update(entry.id, { hidden: false })}>
                      {phrase("show")}
                    </button>
                  </li>
                ))}
              </ul>
            )}
          </section>
        )}
      </div>

      <footer className="roster-footer">
        <WorkspaceMenu
          workspaces={view.directory?.workspaces ?? []}
          currentId={view.workspaceId}
          name={workspaceName}
          disconnected={disconnected}
          chooseWorkspace={props.chooseWorkspace}
          renameWorkspace={props.renameWorkspace}
          openAccount={() => props.openSettings("general")}
        />
        <button type="button" className="ui-button" onClick={() => props.navigate?.({ section: "colleagues", tab: "people" })}>
          {phrase("colleagues")} {colleagueTotal}
        </button>
        <button type="button" className="ui-button" aria-label={t("ws.settings")} onClick={() => props.openSettings()}>
          ⚙
        </button>
      </footer>

      {menu && shownMenu && <ContextMenu title={shownMenu.title} x={menu.x} y={menu.y} items={shownMenu.items} onClose={() => setMenu(null)} />}
      {folderFor && (
        <NewFolderDialog
          onClose={() => setFolderFor(null)}
          onMove={(name) => {
            prefs.update(folderFor, { section: name });
            setFolderFor(null);
          }}
        />
      )}
      {confirm && confirm.scope === scope && (
        <ArchiveConfirmDialog
          name={confirm.name}
          status={confirm.status}
          busy={archiving}
          onClose={() => setConfirm(null)}
          onConfirm={() => void archive(confirm.agent, confirm.name, confirm.status)}
        />
      )}
      {creatingGroup && (
        <ChannelDialog
          mode="create"
          view={channelView}
          model={channels}
          colleagues={channelColleagues(agents).filter((colleague) => colleague.kind === "colleague")}
          onClose={() => setCreatingGroup(false)}
          onCreated={(channelId) => {
            setCreatingGroup(false);
            props.openChannel(channelId);
          }}
        />
      )}
    </nav>
  );
}

function identityOf(agent: AgentRecord): Record<string, unknown> {
  const identity = (agent as { identity?: unknown }).identity;
  return typeof identity === "object" && identity !== null ? (identity as Record<string, unknown>) : {};
}
