// The window's side of the capability directory: its lists, the plugin
// switch, the sidebar entries of panels, the panel launcher and the skill
// builder conversation. With a dock, the switch and the launcher go through
// it, so a plugin turned off also loses its open panels.

import { useState } from "react";
import { useT } from "../../../i18n/TranslationContext";
import { Store } from "../../../lib/store";
import { startPluginPanel } from "../../model/dock/panelLaunch";
import { pluginContributionId } from "../../model/navigation/contributions";
import { visibleContributions } from "../../model/navigation/preferences";
import { panelBusyKey } from "../../model/settings/capabilities";
import type { LegacyWindowModel, WindowState } from "../../model/window/LegacyWindowModel";
import { useStore } from "../conversation/useStore";
import { useDockModel } from "../dock/DockContext";
import { LazyCapabilityDirectory } from "./lazySections";

const NO_DOCK = new Store({ launchingPanel: "" });

export interface CapabilitiesSectionProps {
  readonly model: LegacyWindowModel;
  readonly state: WindowState;
  readonly onCreateSkill?: () => Promise<unknown>;
  readonly showError?: (message: string) => void;
}

export function CapabilitiesSection({ model, state, onCreateSkill, showError }: CapabilitiesSectionProps) {
  const { t } = useT();
  const [creating, setCreating] = useState(false);
  const dock = useDockModel();
  const { launchingPanel } = useStore<{ launchingPanel: string }>(dock ?? NO_DOCK);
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
      isPanelBusy={(plugin, panelId) => launchingPanel === panelBusyKey(plugin, panelId)}
      onCreateSkill={createSkill}
      onTogglePlugin={(name, enabled) => {
        if (dock) void dock.togglePlugin(name, enabled);
        else void model.togglePlugin(name, enabled).then((message) => message !== null && showError?.(message));
      }}
      onOpenPanel={dock ? (plugin, panel) => void startPluginPanel(dock, plugin, panel.id) : undefined}
      panelInDock={(plugin, panelId) => visible.has(pluginContributionId(plugin, panelId) ?? "")}
      onTogglePanelInDock={(plugin, panelId, show) => {
        const id = pluginContributionId(plugin, panelId);
        if (id) model.setContributionVisible(id, show);
      }}
    />
  );
}
