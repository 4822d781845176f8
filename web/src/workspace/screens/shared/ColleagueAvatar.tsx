// The avatar every view of the Workspace screens uses. It is the shared agent
// portrait, so a colleague looks the same in the roster, the header, the
// thread and its profile sheet.

import { AgentPortrait } from "../../../ui/portrait/AgentPortrait";
import type { AgentProfile } from "../../../ui/portrait/agentProfile";
import type { AgentRecord } from "../../core/workspaceView";
import { agentDisplayName } from "./labels";

export interface ColleagueAvatarProps {
  readonly agent?: AgentRecord;
  readonly large?: boolean;
}

// Without an agent the header still shows someone: the product's initial.
const PRODUCT_INITIAL = "T";

function identityOf(agent: AgentRecord): Partial<AgentProfile> | null {
  const identity = (agent as { identity?: unknown }).identity;
  return typeof identity === "object" && identity !== null ? (identity as Partial<AgentProfile>) : null;
}

export function ColleagueAvatar({ agent, large = false }: ColleagueAvatarProps) {
  const size = large ? "compact" : "small";
  if (!agent) return <AgentPortrait agentRef="" name={PRODUCT_INITIAL} size={size} />;
  return (
    <AgentPortrait
      agentRef={agent.agentId}
      systemRole={agent.kind === "main" ? "root_orchestrator" : undefined}
      name={agentDisplayName(agent) || PRODUCT_INITIAL}
      identity={identityOf(agent)}
      size={size}
    />
  );
}
