// The "groups" zone's stage: the local preview without the desk, an open
// task's dossier, or the board. The sidebar comes with the same module.

import { useEffect } from "react";
import { entryOf } from "../../model/desk/deskBoardState";
import { BoardStage } from "./BoardStage";
import type { GroupsStageProps } from "./groupsProps";
import { GroupsPreview } from "./GroupsPreview";
import { TaskDossier } from "./TaskDossier";
import "./groups.css";

export { GroupsSidebar } from "./GroupsSidebar";

export default function GroupsStage(props: GroupsStageProps) {
  const { directory, state, filter, onReadBoard } = props;
  const selected = state.selectedProfileId;
  const desk = directory.desk?.connections.find((entry) => entry.profileId === selected);
  const snapshotPhase = selected ? entryOf(state.snapshotsByProfile, selected).phase : null;

  // The board is read once when it is first shown, never again by itself.
  useEffect(() => {
    if (directory.phase === "ready" && selected && desk?.configured && snapshotPhase === "idle") onReadBoard(selected, filter);
  }, [directory.phase, selected, desk?.configured, snapshotPhase, filter, onReadBoard]);

  if (directory.phase === "unsupported") return <GroupsPreview copy={props.copy} onManageModules={props.onManageModules} onHide={props.onHide} />;
  const open = state.openTask;
  const openDesk = open && directory.desk?.connections.find((entry) => entry.profileId === open.profileId);
  const openKnown = open && directory.organizations?.connections.some((entry) => entry.id === open.profileId);
  if (open && openKnown && openDesk?.configured) return <TaskDossier {...props} profileId={open.profileId} taskId={open.taskId} />;
  return <BoardStage {...props} />;
}
