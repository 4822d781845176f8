// The screens the first view of a Workspace does not need. Each loads on
// first use, and all of them are fetched once the main screen is idle, so a
// later first use usually finds them ready.

import type { InspectorSlotProps, SectionSlotProps, SettingsSlotProps } from "../shared/slotProps";
import { useT } from "../../../i18n/TranslationContext";
import { deferredComponent } from "../../../ui/lazy/deferredComponent";
import { preloadConversationCards } from "../conversation/conversationSlots";

function SectionLoading() {
  const { t } = useT();
  return <p className="main-loading">{t("common.loading")}</p>;
}
const sectionLoading = () => <SectionLoading />;

export const ColleaguesSection = deferredComponent<SectionSlotProps>(
  () => import("../colleagues/ColleaguesSection").then((module) => module.ColleaguesSection),
  sectionLoading,
);

export const WorkspaceOverviewSection = deferredComponent<SectionSlotProps>(
  () => import("../overview/WorkspaceOverviewSection").then((module) => module.WorkspaceOverviewSection),
  sectionLoading,
);

export const ChannelSection = deferredComponent<SectionSlotProps>(
  () => import("../channels/ChannelSection").then((module) => module.ChannelSection),
  sectionLoading,
);

export const InspectorSlot = deferredComponent<InspectorSlotProps>(() => import("../inspector/InspectorSlot").then((module) => module.InspectorSlot));

export const WorkspaceSettingsDialog = deferredComponent<SettingsSlotProps>(
  () => import("../settings/dialog/WorkspaceSettingsDialog").then((module) => module.WorkspaceSettingsDialog),
);

const DEFERRED = [ColleaguesSection, WorkspaceOverviewSection, ChannelSection, InspectorSlot, WorkspaceSettingsDialog];

/** Fetches every deferred screen; a failure shows again at that screen's first use. */
export function preloadDeferredSlots(): void {
  for (const preload of [preloadConversationCards, ...DEFERRED.map((slot) => slot.preload)]) preload().catch(() => {});
}
