// Everything the "groups" zone's views need from the window: the desk
// model for this connection, its state, the texts and the callbacks.

import { useEffect, useMemo, useRef } from "react";
import type { Translate } from "../../../i18n";
import { createDeskModel, deskWindowActions } from "../../model/desk/deskWiring";
import type { DeskModelState } from "../../model/desk/DeskModel";
import type { ConversationModels } from "../../model/conversations/conversationWiring";
import type { LegacyConnection } from "../../model/window/connection";
import type { LegacyWindowModel, WindowState } from "../../model/window/LegacyWindowModel";
import { whenIdle } from "../../../ui/lazy/whenIdle";
import { useStore } from "../conversation/useStore";
import { preloadGroups } from "./GroupsZone";
import { groupsCopy } from "./groupsCopy";
import type { GroupsCallbacks, GroupsStageProps } from "./groupsProps";

export interface GroupsZoneBinding {
  readonly stage: GroupsStageProps;
  readonly desk: DeskModelState;
}

export function useGroupsZone(window: LegacyWindowModel, connection: LegacyConnection, conversations: ConversationModels, state: WindowState, t: Translate): GroupsZoneBinding {
  const { client } = connection;
  const home = connection.home ?? "";
  const desk = useMemo(() => createDeskModel(window, client, conversations, () => home), [window, client, conversations, home]);
  const deskState = useStore(desk);
  const shown = state.zone === "groups";

  useEffect(() => {
    if (shown) void desk.loadDirectory();
  }, [desk, shown]);

  useEffect(() => window.onOrganizationActivated((id) => void desk.showActivated(id)), [window, desk]);

  // With an organization the entry is offered: its code loads while the page is idle.
  const offered = state.organizationConnections.length > 0;
  useEffect(() => (offered ? whenIdle(preloadGroups) : undefined), [offered]);

  // Another Space makes what was read stale; a switch the desk runs itself reloads on its own.
  const activeSpace = state.spaceDirectory?.activeId;
  const lastSpace = useRef(activeSpace);
  useEffect(() => {
    const previous = lastSpace.current;
    lastSpace.current = activeSpace;
    if (previous === undefined || previous === activeSpace || desk.getSnapshot().switchingProfileId !== null) return;
    desk.reset();
    if (shown) void desk.loadDirectory();
  }, [desk, activeSpace, shown]);

  const callbacks = useMemo<GroupsCallbacks>(() => {
    const actions = deskWindowActions(window);
    return {
      onRetryDirectory: () => void desk.loadDirectory(),
      onManageOrganizations: actions.manageOrganizations,
      onJoinOrganization: () => window.openEnrollment(),
      onReadBoard: (profileId, filter) => void desk.readBoard(profileId, filter),
      onOpenTask: (profileId, taskId) => void desk.openTask(profileId, taskId),
      onCloseTask: () => desk.closeTask(),
      onCreateTask: (profileId, input) => desk.createWork(profileId, input),
      onClaimTask: (profileId, taskId) => desk.changeTask(profileId, taskId, { kind: "claim" }),
      onAckTask: (profileId, taskId) => desk.changeTask(profileId, taskId, { kind: "ack" }),
      onTransitionTask: (profileId, taskId, change) => desk.changeTask(profileId, taskId, { kind: "transition", change }),
      onCompleteTask: (profileId, taskId, completion) => desk.changeTask(profileId, taskId, { kind: "complete", completion }),
      onCancelTask: (profileId, taskId, detail, claimFence) => desk.changeTask(profileId, taskId, { kind: "cancel", detail, claimFence }),
      onCommentTask: (profileId, taskId, body) => desk.changeTask(profileId, taskId, { kind: "comment", body }),
      onSelectOrganization: (id) => void desk.selectOrganization(id),
      onManageModules: actions.manageModules,
      onHide: actions.hide,
    };
  }, [desk, window]);

  const copy = useMemo(() => groupsCopy(t, state.locale), [t, state.locale]);
  const stage: GroupsStageProps = { ...callbacks, copy, directory: deskState.directory, state: deskState.board, filter: deskState.filter, canManage: desk.canManage() };
  return { stage, desk: deskState };
}
