// The right-hand pane: the selected colleague's management panel in a chat,
// the group's panel in a group, the Workspace inspector elsewhere.

import type { InspectorSlotProps } from "../shared/slotProps";
import { ColleaguePanel } from "./ColleaguePanel";
import { GroupPanel } from "./GroupPanel";
import { WorkspaceInspector } from "./WorkspaceInspector";
import "../../../ui/controls/controls.css";
import "./inspector.css";

export function InspectorSlot(props: InspectorSlotProps) {
  const { route, view } = props;
  if (route.section === "channel") return <GroupPanel key={`${props.scope}|${route.channelId ?? ""}`} {...props} />;
  if (route.section === "chat" && view.workspace) return <ColleaguePanel key={`${props.scope}|${view.agentId ?? ""}`} {...props} />;
  return <WorkspaceInspector {...props} />;
}
