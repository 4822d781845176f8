// The avatar of an agent: its own image when it has a valid one, the product
// mark for the main agent, otherwise initials on colours derived from the
// agent, so one agent looks the same on every screen.

import { memo, useEffect, useState, type CSSProperties } from "react";
import { ProductMark } from "../ProductMark/ProductMark";
import type { AgentProfile } from "./agentProfile";
import { isHexColour, portraitChoice, portraitInitials, validAvatar } from "./portraitRules";
import "./portrait.css";

export type PortraitSize = "small" | "compact" | "medium" | "large" | "xlarge";
export type PortraitState = "idle" | "working" | "waiting" | "offline";

export interface AgentPortraitProps {
  readonly agentRef: string;
  readonly name?: string;
  readonly identity?: Partial<AgentProfile> | null;
  readonly systemRole?: string;
  readonly size?: PortraitSize;
  readonly state?: PortraitState;
  readonly className?: string;
}

const text = (value: unknown): string => (typeof value === "string" ? value : "");

function AgentPortraitView({ agentRef, name = "", identity, systemRole, size = "medium", state = "idle", className = "" }: AgentPortraitProps) {
  const character = text(identity?.character) || undefined;
  const { palette, variant } = portraitChoice(agentRef, character);
  const avatar = validAvatar(identity?.avatar);
  const [failed, setFailed] = useState<string | null>(null);
  useEffect(() => setFailed(null), [avatar]);
  const root = agentRef === "main" || systemRole === "root_orchestrator";
  const showImage = avatar !== null && failed !== avatar;
  const brand = root && !showImage;
  const accent = isHexColour(identity?.accent) ? identity.accent : palette.accent;
  const emoji = text(identity?.emoji).trim();
  const style = {
    "--agent-accent": accent,
    "--agent-accent-alt": palette.accentAlt,
    "--agent-skin": palette.skin,
    "--agent-hair": palette.hair,
    "--agent-hair-alt": palette.hairAlt,
    "--agent-outfit": palette.outfit,
    "--agent-paper": palette.paper,
  } as CSSProperties;

  return (
    <span
      className={`agent-portrait ${className}`.trim()}
      aria-hidden="true"
      style={style}
      data-size={size}
      data-variant={variant}
      data-state={state}
      data-root={root ? "true" : undefined}
      data-brand={brand ? "true" : undefined}
    >
      {showImage ? (
        <img className="agent-portrait-image" src={avatar} alt="" loading="lazy" draggable={false} onError={() => setFailed(avatar)} />
      ) : brand ? (
        <ProductMark size={40} className="agent-portrait-mark" />
      ) : (
        <span className="agent-portrait-initials">{portraitInitials(text(identity?.displayName).trim() || name)}</span>
      )}
      {emoji && <span className="agent-portrait-emoji">{emoji}</span>}
      <span className="agent-portrait-presence" />
    </span>
  );
}

export const AgentPortrait = memo(AgentPortraitView);
