// "Appearance & language": the theme, the interface language and the
// sidebar editor.

import { useState } from "react";
import { useT } from "../../../i18n/TranslationContext";
import { applyThemeMode, readThemeMode, saveThemeMode, THEME_MODES, type ThemeMode } from "../../../theme/themeMode";
import { CHAT_ID, GROUPS_ID, TASKS_ID } from "../../model/navigation/contributions";
import type { LegacyWindowModel, WindowState } from "../../model/window/LegacyWindowModel";
import { contributionTitle } from "../shared/contributionTitle";
import { ModuleDockSettings, type ModuleDockCopy } from "./ModuleDockSettings";
import { SettingsCard, SettingsItem, SettingsPage } from "./SettingsLayout";
import { useSettingsTexts } from "./settingsTexts";

const THEME_KEYS: Record<ThemeMode, readonly [string, string]> = {
  system: ["themeSystem", "themeSystemHint"],
  light: ["themeLight", "themeLightHint"],
  dark: ["themeDark", "themeDarkHint"],
};

const CORE_DESCRIPTION_KEYS: Record<string, string> = {
  [CHAT_ID]: "moduleChatDescription",
  [TASKS_ID]: "moduleTasksDescription",
  [GROUPS_ID]: "moduleGroupsDescription",
};

function ThemeCard() {
  const { t } = useT();
  const texts = useSettingsTexts();
  const [mode, setMode] = useState<ThemeMode>(readThemeMode);
  const choose = (next: ThemeMode) => {
    saveThemeMode(next);
    applyThemeMode(next);
    setMode(next);
  };
  return (
    <SettingsCard title={t("appearanceTheme")} description={t("appearanceThemeHint")}>
      <div className="settings-theme-choices" role="radiogroup" aria-label={t("appearanceThemeChoice")}>
        {THEME_MODES.map((choice) => (
          <button key={choice} type="button" role="radio" aria-checked={mode === choice} className="settings-theme-choice" data-theme-choice={choice} onClick={() => choose(choice)}>
            <span className="settings-theme-preview" aria-hidden="true" />
            <strong>{t(THEME_KEYS[choice][0])}</strong>
            <span className="settings-description">{t(THEME_KEYS[choice][1])}</span>
            {mode === choice ? <span className="settings-theme-check">{texts.checkMark}</span> : null}
          </button>
        ))}
      </div>
    </SettingsCard>
  );
}

function LanguageCard({ model, state }: { readonly model: LegacyWindowModel; readonly state: WindowState }) {
  const { t } = useT();
  const texts = useSettingsTexts();
  const choices = [
    ["zh", texts.chinese],
    ["en", texts.english],
  ] as const;
  return (
    <SettingsCard title={t("displayLanguage")} description={t("displayLanguageHint")}>
      <SettingsItem title={t("languageChoice")}>
        <div className="settings-segmented">
          {choices.map(([locale, label]) => (
            <button key={locale} type="button" className="settings-segment" aria-pressed={state.locale === locale} onClick={() => model.setLocale(locale)}>
              {label}
            </button>
          ))}
        </div>
      </SettingsItem>
    </SettingsCard>
  );
}

function moduleDockCopy(t: (key: string) => string, texts: ReturnType<typeof useSettingsTexts>): ModuleDockCopy {
  return {
    eyebrow: t("settingsPersonalize"),
    title: t("setModules"),
    description: t("moduleDockDescription"),
    cardTitle: t("moduleDockCardTitle"),
    cardDescription: t("moduleDockCardDescription"),
    visible: t("moduleVisible"),
    hidden: t("moduleHidden"),
    show: t("showModule"),
    hide: t("hideModule"),
    moveUp: t("moveModuleUp"),
    moveDown: t("moveModuleDown"),
    upMark: texts.upMark,
    downMark: texts.downMark,
    fixed: t("moduleWorkbenchFixed"),
    reset: t("moduleDockReset"),
    settingsFixedTitle: t("moduleSettingsFixed"),
    settingsFixedDescription: t("moduleSettingsFixedHint"),
  };
}

export function LanguageSection({ model, state }: { readonly model: LegacyWindowModel; readonly state: WindowState }) {
  const { t } = useT();
  const texts = useSettingsTexts();
  const offered = model.offeredContributions();
  const labels = Object.fromEntries(
    offered.map((contribution) => [
      contribution.id,
      {
        title: contributionTitle(contribution, t),
        description: CORE_DESCRIPTION_KEYS[contribution.id] ? t(CORE_DESCRIPTION_KEYS[contribution.id]!) : (contribution.description ?? ""),
      },
    ]),
  );
  return (
    <SettingsPage headingId="settings-lang-title" eyebrow={t("settingsSystem")} title={t("setLang")} description={t("languageDescription")}>
      <ThemeCard />
      <LanguageCard model={model} state={state} />
      <details className="settings-disclosure" open={state.settings.moduleDockOpen} onToggle={(event) => model.setModuleDockOpen(event.currentTarget.open)}>
        <summary>
          <strong>{t("setModules")}</strong>
          <span className="settings-description">{t("moduleDockAdvancedHint")}</span>
        </summary>
        <ModuleDockSettings
          embedded
          contributions={offered}
          preferences={state.navigation}
          labels={labels}
          copy={moduleDockCopy(t, texts)}
          onVisibilityChange={(id, visible) => model.setContributionVisible(id, visible)}
          onMove={(id, delta) => model.moveContribution(id, delta)}
          onReset={() => model.resetNavigation()}
        />
      </details>
    </SettingsPage>
  );
}
