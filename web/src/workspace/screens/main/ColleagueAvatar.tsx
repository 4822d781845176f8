// The avatar every view of the Workspace screens uses: the product mark for
// the main agent, else the name's first letter on a colour the id picks.

import { ProductMark } from "../../../ui/ProductMark/ProductMark";
import type { AgentRecord } from "../../core/workspaceView";
import { agentDisplayName, avatarColour, avatarInitial } from "./labels";

export interface ColleagueAvatarProps {
  readonly agent?: AgentRecord;
  readonly large?: boolean;
}

export function ColleagueAvatar({ agent, large = false }: ColleagueAvatarProps) {
  const size = large ? 28 : 24;
  if (agent?.kind === "main") return <ProductMark size={size} className="avatar avatar-mark" />;
  const initial = avatarInitial(agentDisplayName(agent));
  return (
    <span
      className="avatar avatar-initial"
      aria-hidden="true"
      style={{ width: size, height: size, background: agent ? avatarColour(agent.agentId) : "var(--avatar-0)" }}
    >
      {initial}
    </span>
  );
}
