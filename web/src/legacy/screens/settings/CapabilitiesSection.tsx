// The window's side of the capability directory: its lists, the plugin
// switch, the sidebar entries of panels and the skill builder conversation.

import { useState } from "react";
import { useT } from "../../../i18n/TranslationContext";
import { pluginContributionId } from "../../model/navigation/contributions";
import { visibleContributions } from "../../model/navigation/preferences";
import type { LegacyWindowModel, WindowState } from "../../model/window/LegacyWindowModel";
import { LazyCapabilityDirectory } from "./lazySections";

export interface CapabilitiesSectionProps {
  readonly model: LegacyWindowModel;
  readonly state: WindowState;
  readonly onCreateSkill?: () => Promise<unknown>;
  readonly showError?: (message: string) => void;
}

export function CapabilitiesSection({ model, state, onCreateSkill, showError }: CapabilitiesSectionProps) {
  const { t } = useT();
  const [creating, setCreating] = useState(false);
  const loading = state.skills === "loading";
  const visible = new Set(visibleContributions(model.allContributions(), state.navigation).map((contribution) => contribution.id));
  const createSkill = () => {
    if (!onCreateSkill || creating) return;
    setCreating(true);
    void onCreateSkill().finally(() => setCreating(false));
  };
  return (
    <LazyCapabilityDirectory
      copy={t}
      plugins={loading ? null : state.plugins}
      skills={state.skills === "loading" ? null : state.skills}
      isSkillCreating={creating}
      isPanelBusy={() => false}
      onCreateSkill={createSkill}
      onTogglePlugin={(name, enabled) => {
        void model.togglePlugin(name, enabled).then((message) => message !== null && showError?.(message));
      }}
      panelInDock={(plugin, panelId) => visible.has(pluginContributionId(plugin, panelId) ?? "")}
      onTogglePanelInDock={(plugin, panelId, show) => {
        const id = pluginContributionId(plugin, panelId);
        if (id) model.setContributionVisible(id, show);
      }}
    />
  );
}
