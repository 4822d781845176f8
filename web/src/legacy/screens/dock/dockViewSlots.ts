// Views that other parts of the window provide for the dock: the agent
// collaboration tool plugs its surface in here.
import type { ComponentType } from "react";
import type { SurfaceTab } from "../../model/dock/surfaceTabs";

export interface AgentsViewProps {
  readonly item: SurfaceTab;
  readonly locale: "en" | "zh";
}

export const dockViewSlots: { agents: ComponentType<AgentsViewProps> | null } = { agents: null };
