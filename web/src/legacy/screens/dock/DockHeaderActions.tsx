// The conversation header's part of the dock: the folder's plugin panels,
// and either the view launcher or the toggle of the extension screen.
import { useT } from "../../../i18n/TranslationContext";
import { ownerOf, type DockModel } from "../../model/dock/DockModel";
import { panelKey } from "../../model/dock/dockRules";
import { openProjectPanel } from "../../model/dock/panelLaunch";
import { panelTabId, tabsOf, WORKBENCH_TOOLS, type WorkbenchTool } from "../../model/dock/surfaceTabs";
import type { WindowLocale } from "../../model/window/LegacyWindowModel";
import { useStore } from "../conversation/useStore";
import { ExtensionViewLauncher } from "./ExtensionViewLauncher";
import { useToolTitles } from "./useDockTexts";

// The dock's own module is loaded before a panel needs it.
const preloadDock = () => void import("./WorkbenchToolSurface");

export function DockHeaderActions({ dock, locale }: { readonly dock: DockModel; readonly locale: WindowLocale }) {
  const { t } = useT();
  const state = useStore(dock);
  const titles = useToolTitles(locale);
  const conversation = dock.host.selected();
  if (!conversation) return null;
  const owner = ownerOf(conversation);
  const tabs = tabsOf(state.surfaces, owner);
  const hidden = dock.isHidden(owner);
  const panels = conversation.place === "projects" ? (state.panelsByCwd.get(conversation.cwd) ?? []).filter((panel) => !dock.isPluginDisabled(panel.plugin)) : [];
  return (
    <span className="dock-header-actions">
      {panels.map((panel) => {
        const launching = state.launchingPanel === panelKey(panel.plugin, panel.id);
        const open = state.surfaces.tabs.some((tab) => tab.id === panelTabId(conversation.sessionId, panel.plugin, panel.id));
        return (
          <button
            key={`${panel.plugin}:${panel.id}`}
            type="button"
            className="ui-button dock-panel-button"
            data-open={open || undefined}
            aria-pressed={open}
            disabled={launching}
            onPointerEnter={preloadDock}
            onFocus={preloadDock}
            onClick={() => void openProjectPanel(dock, panel, conversation)}
          >
            {launching ? "…" : `◧ ${panel.title}`}
          </button>
        );
      })}
      {tabs.length === 0 ? (
        <ExtensionViewLauncher
          variant="anchor"
          label={t("extensionAdd")}
          buttonText={`+ ${t("extensionAdd")}`}
          items={WORKBENCH_TOOLS.map((tool) => ({ id: tool, label: titles[tool] }))}
          onSelect={(id) => dock.openWorkbenchTool(id as WorkbenchTool, titles)}
        />
      ) : (
        <button type="button" className="ui-button" aria-pressed={!hidden} title={hidden ? t("extensionShow") : t("extensionHide")} onClick={() => dock.setDockVisible(owner, hidden)}>
          ◫ {t("extensionScreen")} {tabs.length}
        </button>
      )}
    </span>
  );
}
