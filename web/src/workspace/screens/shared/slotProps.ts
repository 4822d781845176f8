// The props the main screen hands to each screen that fills one of its
// places. Each slot names what it receives; main/ composes the screens.

import type { RefObject } from "react";
import type { DesktopUpdateController } from "../../model/DesktopUpdateController";
import type { DesktopUpdateInfo } from "../../model/desktop";
import type { WorkspaceModel } from "../../model/WorkspaceModel";
import type { WorkspaceModelView } from "../../model/modelView";
import type { WorkspaceThemeSettings } from "../../model/WorkspaceThemeSettings";
import type { Route } from "./routes";

/** What belongs to this computer rather than to one workspace. */
export interface DeviceSettings {
  readonly theme: WorkspaceThemeSettings | null;
  readonly updates: DesktopUpdateController | null;
  // null while unknown.
  readonly info: DesktopUpdateInfo | null;
}

// What every slot receives.
export interface SlotBase {
  readonly model: WorkspaceModel;
  readonly view: WorkspaceModelView;
  readonly disconnected: boolean;
  // The screen scope: [workspaceId, resourceGeneration] as compact JSON, "" before one loads.
  readonly scope: string;
}

export type SettingsPage = "overview" | "colleagues" | "connections" | "runtimes" | "schedules" | "plugins" | "skills" | "members" | "general" | "appearance" | "updates";

/** The sidebar roster: the colleagues and groups of the Workspace. */
export interface SidebarSlotProps extends SlotBase {
  readonly route: Route;
  readonly inert: boolean;
  // Settles once the agent is open (or opening it failed).
  readonly openAgent: (agentId: string) => Promise<void> | void;
  // Opens a group in place of the current route, without a new history entry.
  readonly openChannel: (channelId: string) => void;
  readonly navigate?: (route: Route) => void;
  // Opens the management panel of the route's agent or group.
  readonly openInspector?: () => void;
  readonly discussNewColleague: () => void;
  readonly openSettings: (page?: SettingsPage) => void;
  readonly showNotice: (text: string, undo?: () => Promise<void>) => void;
  readonly chooseWorkspace: (workspaceId: string) => void;
  // Opens the rename dialog; null while no Workspace is loaded.
  readonly renameWorkspace: (() => void) | null;
}

/** The conversation's messages, from `historyOffset` on. */
export interface TranscriptSlotProps extends SlotBase {
  readonly historyOffset: number;
  readonly openAgent: (agentId: string) => void;
  readonly showNotice: (text: string) => void;
  // The display preferences (tool work in full, timing diagnostics); null until read.
  readonly theme: WorkspaceThemeSettings | null;
}

/** Everything under the transcript in a chat: cards, the message being sent, the wait status. */
export interface ConversationCardsSlotProps extends SlotBase {
  readonly openSettings: (page?: SettingsPage) => void;
  readonly showNotice: (text: string) => void;
  // Keeps the thread at its end while the user follows it.
  readonly follow: () => void;
  // Puts the cursor in the composer, for an answer typed there.
  readonly focusComposer: () => void;
}

/** The composer footer of a chat. */
export interface ComposerSlotProps extends SlotBase {
  readonly focusRef: RefObject<{ focus(): void } | null>;
  readonly showNotice: (text: string) => void;
  // Opens the colleague management panel; null while there is none.
  readonly openInspector: (() => void) | null;
}

/** The composer footer of a group. */
export interface ChannelComposerSlotProps extends SlotBase {
  readonly focusRef: RefObject<{ focus(): void } | null>;
  readonly openSettings: (page?: SettingsPage) => void;
}

/** The directory and tasks board ("colleagues") or the Workspace overview ("workspace"). */
export interface SectionSlotProps extends SlotBase {
  readonly route: Route;
  readonly openAgent: (agentId: string, approvalId?: string) => void;
  readonly discussNewColleague: () => void;
  readonly openSettings?: (page?: SettingsPage) => void;
  // Opens a group in place of the current route, without a new history entry.
  readonly openChannel?: (channelId: string) => void;
  readonly navigate?: (route: Route) => void;
  // Puts the cursor in the footer's composer.
  readonly focusComposer?: () => void;
}

/** The right-hand inspector for the route's agent, group or Workspace. */
export interface InspectorSlotProps extends SlotBase {
  readonly route: Route;
  readonly onClose: () => void;
  readonly openSettings: (page?: SettingsPage) => void;
  readonly showNotice: (text: string, undo?: () => Promise<void>) => void;
}

export interface SettingsSlotProps extends SlotBase {
  readonly page: SettingsPage;
  readonly root: string;
  readonly production: boolean;
  readonly onClose: () => void;
  readonly createSkill: (workspaceId: string) => void;
  readonly device: DeviceSettings;
}

