// The places in the main screen that other screens fill. Each slot names the
// props the main screen hands over; a slot that is still undefined has not
// been built yet, and the main screen then leaves its place (and the controls
// that lead to it) out rather than showing stand-in content.
//
// To fill a slot, set it in MAIN_SLOTS below to the screen's component.

import type { ComponentType } from "react";
import type {
  ChannelComposerSlotProps,
  ComposerSlotProps,
  ConversationCardsSlotProps,
  InspectorSlotProps,
  SectionSlotProps,
  SettingsSlotProps,
  SidebarSlotProps,
  TranscriptSlotProps,
} from "../shared/slotProps";
// The group composer stays in the first view: it takes focus as a group opens.
import { ChannelComposerSlot } from "../channels/ChannelComposerSlot";
import { Roster } from "../roster/Roster";
import { ComposerSlot, ConversationCardsSlot, TranscriptSlot } from "../conversation/conversationSlots";
// Screens outside the first view load on first use.
import { ChannelSection, ColleaguesSection, InspectorSlot, WorkspaceOverviewSection, WorkspaceSettingsDialog } from "./deferredSlots";

export interface MainSlots {
  readonly Sidebar: ComponentType<SidebarSlotProps>;
  readonly Transcript: ComponentType<TranscriptSlotProps>;
  readonly ConversationCards?: ComponentType<ConversationCardsSlotProps>;
  readonly Composer?: ComponentType<ComposerSlotProps>;
  readonly Colleagues?: ComponentType<SectionSlotProps>;
  readonly WorkspaceOverview?: ComponentType<SectionSlotProps>;
  readonly Channel?: ComponentType<SectionSlotProps>;
  readonly ChannelComposer?: ComponentType<ChannelComposerSlotProps>;
  readonly Inspector?: ComponentType<InspectorSlotProps>;
  readonly Settings?: ComponentType<SettingsSlotProps>;
}

export const MAIN_SLOTS: MainSlots = {
  Sidebar: Roster,
  Colleagues: ColleaguesSection,
  Inspector: InspectorSlot,
  Transcript: TranscriptSlot,
  ConversationCards: ConversationCardsSlot,
  Composer: ComposerSlot,
  Channel: ChannelSection,
  ChannelComposer: ChannelComposerSlot,
  WorkspaceOverview: WorkspaceOverviewSection,
  Settings: WorkspaceSettingsDialog,
};
