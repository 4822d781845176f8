// The avatar every view of the Workspace screens uses: the colleague's own
// image when its profile has a valid one, the product mark for the main
// agent, else the name's first letter on a colour the id picks.

import { useEffect, useState } from "react";
import { ProductMark } from "../../../ui/ProductMark/ProductMark";
import { validAvatar } from "../../../ui/portrait/portraitRules";
import type { AgentRecord } from "../../core/workspaceView";
import { agentDisplayName, avatarColour, avatarInitial } from "./labels";

export interface ColleagueAvatarProps {
  readonly agent?: AgentRecord;
  readonly large?: boolean;
}

function avatarOf(agent: AgentRecord | undefined): string | null {
  const identity = (agent as { identity?: { avatar?: unknown } } | undefined)?.identity;
  return validAvatar(identity?.avatar);
}

export function ColleagueAvatar({ agent, large = false }: ColleagueAvatarProps) {
  const size = large ? 28 : 24;
  const image = avatarOf(agent);
  const [failed, setFailed] = useState<string | null>(null);
  useEffect(() => setFailed(null), [image]);
  if (image && failed !== image) {
    return <img className="avatar avatar-image" src={image} width={size} height={size} alt="" aria-hidden="true" loading="lazy" draggable={false} onError={() => setFailed(image)} />;
  }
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
