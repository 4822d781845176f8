// The conversation and its extension dock side by side; the dock shows the
// current tab of the conversation in view unless the user hid it.
import { useEffect, useRef, type ReactNode } from "react";
import { useT } from "../../../i18n/TranslationContext";
import { Store } from "../../../lib/store";
import { ownerOf, type DockModel } from "../../model/dock/DockModel";
import { effectiveMode } from "../../model/dock/dockRules";
import { hasPendingInteraction } from "../../model/dock/pendingInteraction";
import { ownerKey, tabFor, tabsOf, WORKBENCH_TOOLS, type WorkbenchTool } from "../../model/dock/surfaceTabs";
import { loadProjectPanels } from "../../model/dock/panelLaunch";
import type { TaskState } from "../../model/transcript/taskState";
import type { ConversationView } from "../../model/conversations/ConversationsModel";
import { EMPTY_TALK } from "../../model/turns/talkState";
import type { WindowState } from "../../model/window/LegacyWindowModel";
import { useStore } from "../conversation/useStore";
import { useTalkModels } from "../talk/TalkContext";
import { TaskApprovalStatus } from "../talk/TaskApprovalStatus";
import { dockFacts, kindLabel } from "./dockFacts";
import { DockContent } from "./DockContent";
import { ExtensionDock } from "./ExtensionDock";
import { useDockTexts, useToolTitles } from "./useDockTexts";
import "./dock.css";

export interface ConversationDockProps {
  readonly dock: DockModel;
  readonly state: WindowState;
  readonly view: ConversationView | undefined;
  readonly children: ReactNode;
}

export function ConversationDock({ dock, state, view, children }: ConversationDockProps) {
  const { t } = useT();
  const texts = useDockTexts(state.locale);
  const titles = useToolTitles(state.locale);
  const dockState = useStore(dock);
  const talkModels = useTalkModels();
  const talk = useStore(talkModels?.talk ?? NO_TALK);
  const container = useRef<HTMLDivElement>(null);
  const conversation = dock.host.selected();
  const owner = conversation ? ownerOf(conversation) : null;
  const key = owner ? ownerKey(owner) : null;
  const tab = owner ? tabFor(dockState.surfaces, owner) : null;
  const hidden = owner ? dockState.hidden.has(ownerKey(owner)) : false;
  const shown = tab && !hidden ? tab : null;

  useEffect(() => dock.syncWindowWidth(owner), [dock, key, shown?.id]); // eslint-disable-line react-hooks/exhaustive-deps
  useEffect(() => {
    if (conversation && state.zone === "projects") void loadProjectPanels(dock, conversation);
  }, [dock, conversation?.sessionId, conversation?.cwd, state.zone]); // eslint-disable-line react-hooks/exhaustive-deps

  if (!owner || !shown) return <div className="dock-split">{children}</div>;
  const sessionId = owner.sessionId ?? "";
  const mode = effectiveMode(shown, hasPendingInteraction(talk, sessionId, Date.now()));
  const facts = dockFacts(shown, t, texts);
  // Focused on the dock, the user still sees what the task may do on its own.
  const taskApproval = talk.taskApprovals.get(sessionId);
  const framed = shown.type === "legacy-panel" || shown.type === "web-preview";
  return (
    <div className="dock-split" ref={container} data-dock-mode={mode}>
      <div className="dock-primary" hidden={mode === "maximized"}>
        {children}
      </div>
      <ExtensionDock
        kind={shown.surfaceKind}
        kindLabel={kindLabel(shown.surfaceKind, t, texts)}
        title={shown.title}
        {...facts}
        mode={mode}
        loading={dockState.panelLoading}
        tabs={tabsOf(dockState.surfaces, owner).map((entry) => ({ id: entry.id, title: entry.title, kind: entry.surfaceKind, dirty: entry.dirty }))}
        activeTabId={shown.id}
        collapsed={false}
        addItems={WORKBENCH_TOOLS.map((tool) => ({ id: tool, label: titles[tool] }))}
        copy={{
          extensionScreen: t("extensionScreen"),
          extensionResize: t("extensionResize"),
          extensionMaximize: t("extensionMaximize"),
          extensionRestore: t("extensionRestore"),
          openInWindow: t("openInWindow"),
          extensionHide: owner.place === "chat" ? texts.backToChat : t("extensionHide"),
          extensionTabClose: t("extensionTabClose"),
          extensionAdd: t("extensionAdd"),
          unsavedChanges: texts.unsavedChanges,
        }}
        onTabSelect={(id) => dock.selectTab(id)}
        onTabClose={(id) => dock.closeTab(id)}
        onAddItem={(id) => dock.openWorkbenchTool(id as WorkbenchTool, titles)}
        onModeChange={(next) => dock.setTabMode(shown.id, next)}
        resizeContainerRef={container}
        onPopOut={framed ? () => void dock.popOutTab(shown) : undefined}
        onClose={() => dock.setDockVisible(owner, false)}
      >
        {mode === "maximized" && taskApproval && talkModels ? (
          <TaskApprovalStatus state={taskApproval} sessionId={sessionId} canRevoke={!view?.readOnly} onRevoke={(id, commandId) => talkModels.approvals.revokeTaskApproval(id, commandId)} />
        ) : null}
        <DockContent
          dock={dock}
          tab={shown}
          items={talk.transcripts.get(sessionId) ?? view?.items ?? []}
          taskState={(talk.taskStates.get(sessionId) as TaskState | undefined) ?? view?.task ?? null}
          locale={state.locale}
          browserTitle={titles.browser}
        />
      </ExtensionDock>
    </div>
  );
}

// Without talk models the dock reads an empty talk.
const NO_TALK = new Store(EMPTY_TALK);
