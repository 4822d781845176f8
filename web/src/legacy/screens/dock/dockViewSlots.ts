// Views that other parts of the window provide for the dock: the agent
// collaboration tool and the office's deliverables plug their surfaces in here.
import type { ComponentType } from "react";
import type { SurfaceTab } from "../../model/dock/surfaceTabs";

export interface DockViewProps {
  readonly item: SurfaceTab;
  readonly locale: "en" | "zh";
}

export type AgentsViewProps = DockViewProps;

export const dockViewSlots: { agents: ComponentType<DockViewProps> | null; artifact: ComponentType<DockViewProps> | null } = { agents: null, artifact: null };
