// The older interface's settings, one modal dialog: the sidebar with the
// brand block, the close button, the navigation and the footer, and the stage
// that shows one section.

import { useEffect } from "react";
import { useT } from "../../../i18n/TranslationContext";
import { ModalDialog } from "../../../ui/dialog/ModalDialog";
import type { AutomationBoard } from "../../model/automations/AutomationBoard";
import type { LegacyConnection } from "../../model/window/connection";
import type { LegacyWindowModel, WindowState } from "../../model/window/LegacyWindowModel";
import { SECTION_LABEL_KEYS, type SettingsSection } from "../../model/window/settingsSections";
import { AutomationSettingsPage } from "../automations/BoardHost";
import { BrandBlock } from "../window/BrandBlock";
import { CapabilitiesSection } from "./CapabilitiesSection";
import { WindowFooter } from "../window/WindowFooter";
import { EngineSection } from "./EngineSection";
import { LazyConnectionsPage, LazyLearningCenter, LazyMobilePairingPage } from "./lazySections";
import { LanguageSection } from "./LanguageSection";
import { ProvidersSection } from "./ProvidersSection";
import { SecuritySection } from "./SecuritySection";
import { SettingsLoading, SettingsPage } from "./SettingsLayout";
import { SettingsNavigation } from "./SettingsNavigation";
import { useSettingsTexts } from "./settingsTexts";
import "./settings.css";
import "./settingsPages.css";

export interface LegacySettingsDialogProps {
  readonly model: LegacyWindowModel;
  readonly state: WindowState;
  readonly connection: LegacyConnection;
  readonly activeSpaceName: string;
  readonly runRouteMutation?: <T>(operation: () => Promise<T>) => Promise<T>;
  readonly board?: AutomationBoard;
  // Opens the conversation in which a skill is built.
  readonly onCreateSkill?: () => Promise<unknown>;
  // The main window's error line.
  readonly showError?: (message: string) => void;
}

// The description keys of the pages whose content loads later.
const LATER_DESCRIPTIONS: Partial<Record<SettingsSection, string>> = {
  providers: "providerSettingsDescription",
  automations: "automationSettingsDescription",
  mobile: "mobileSettingsDescription",
};

function LaterSection({ section }: { readonly section: SettingsSection }) {
  const { t } = useT();
  const texts = useSettingsTexts();
  const connections = section === "connections";
  return (
    <SettingsPage
      headingId={`settings-${section}-title`}
      eyebrow={connections ? t("settingsGroupGeneral") : t("settingsSystem")}
      title={t(SECTION_LABEL_KEYS[section])}
      description={connections ? texts.connectionsDescription : t(LATER_DESCRIPTIONS[section] ?? "")}
    >
      <SettingsLoading text={t("loading")} />
    </SettingsPage>
  );
}

function SectionStage({ model, state, connection, runRouteMutation, board, onCreateSkill, showError }: Omit<LegacySettingsDialogProps, "activeSpaceName">) {
  const section = state.settings.section;
  if (section === "providers") return <ProvidersSection model={model} state={state} connection={connection} runRouteMutation={runRouteMutation} />;
  if (section === "automations" && board) return <AutomationSettingsPage board={board} model={model} state={state} />;
  if (section === "learning") {
    const selected = state.sessions.find((session) => session.id === state.activeSessionId);
    const cwd = selected?.cwd || connection.engineInfo.cwd;
    return <LazyLearningCenter key={`${connection.engineInfo.pid}:${cwd}`} client={connection.client} cwd={cwd} locale={state.locale} />;
  }
  if (section === "capabilities") return <CapabilitiesSection model={model} state={state} onCreateSkill={onCreateSkill} showError={showError} />;
  if (section === "engine") return <EngineSection connection={connection} spaceId={model.activeSpaceId()} />;
  if (section === "security") return <SecuritySection model={model} state={state} connection={connection} />;
  if (section === "lang") return <LanguageSection model={model} state={state} />;
  if (section === "connections") return <LazyConnectionsPage key={connection.engineInfo.pid} client={connection.client} space={activeSpace(state)} locale={state.locale} />;
  if (section === "mobile") return <LazyMobilePairingPage key={connection.engineInfo.pid} client={connection.client} locale={state.locale} />;
  return <LaterSection section={section} />;
}

const activeSpace = (state: WindowState) => state.spaceDirectory?.spaces.find((space) => space.id === state.spaceDirectory?.activeId) ?? null;

function usePendingFocus(model: LegacyWindowModel, state: WindowState): void {
  const { section, pendingFocusId } = state.settings;
  useEffect(() => {
    if (section !== "security" || pendingFocusId === null) return;
    const target = document.getElementById(pendingFocusId);
    if (!target) return;
    target.scrollIntoView?.({ block: pendingFocusId === "settings-jev-api-key" ? "center" : "start" });
    target.focus({ preventScroll: true });
    model.focusDone();
  }, [model, section, pendingFocusId]);
}

export function LegacySettingsDialog({ model, state, connection, activeSpaceName, runRouteMutation, board, onCreateSkill, showError }: LegacySettingsDialogProps) {
  const { t } = useT();
  const texts = useSettingsTexts();
  usePendingFocus(model, state);
  const personal = model.activeSpaceId() === "personal";
  return (
    <ModalDialog title={t("zoneSettings")} className="legacy-settings-dialog" onClose={() => model.closeSettings()}>
      <div className="legacy-settings-layout">
        <aside className="legacy-settings-side">
          <div className="legacy-settings-side-head">
            <BrandBlock locale={state.locale} desktopVersion={connection.desktopVersion} spaceName={activeSpaceName} />
            <button type="button" className="ui-button legacy-settings-close" aria-label={texts.closeSettings} onClick={() => model.closeSettings()}>
              {texts.closeMark}
            </button>
          </div>
          <SettingsNavigation
            section={state.settings.section}
            unseenRunCount={personal ? state.unseenRunCount : 0}
            onIntent={(section) => model.preloadSection(section)}
            onSelect={(section) => (section === "automations" ? model.openAutomations() : model.selectSection(section))}
          />
          <WindowFooter locale={state.locale} engineInfo={connection.engineInfo} />
        </aside>
        <div className="legacy-settings-stage">
          <SectionStage model={model} state={state} connection={connection} runRouteMutation={runRouteMutation} board={board} onCreateSkill={onCreateSkill} showError={showError} />
        </div>
      </div>
    </ModalDialog>
  );
}
