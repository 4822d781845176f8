// Appearance and language: theme cards and mode, transparency and motion,
// execution details, timing diagnostics and the interface language. Each
// choice saves and applies at once.

import { useSyncExternalStore } from "react";
import { languageChoices, setLanguagePreference, storedLanguagePreference } from "../../../../i18n/languages";
import type { ThemeMode } from "../../../../theme/themeMode";
import type { ThemeCard, WorkspaceThemeSettings } from "../../../model/WorkspaceThemeSettings";
import type { ExecutionDetails } from "../../../model/workspaceSettings";
import { useT } from "../../../../i18n/TranslationContext";

const CARDS: readonly { id: ThemeCard; title: string; note: string }[] = [
  { id: "violet-glass", title: "Violet Glass", note: "vg.theme.violet" },
  { id: "obsidian", title: "Obsidian", note: "vg.theme.obsidian" },
  { id: "daylight", title: "Daylight", note: "vg.theme.daylight" },
];
const TRANSPARENCY = ["off", "standard", "enhanced"] as const;
const MOTION = ["off", "reduced", "standard"] as const;

export interface AppearancePageProps {
  readonly theme: WorkspaceThemeSettings;
}

export function AppearancePage({ theme }: AppearancePageProps) {
  const { t } = useT();
  const state = useSyncExternalStore(theme.subscribe, theme.getSnapshot);
  const { settings, appearance, preference } = state;
  const locked = settings === null || settings.readOnly === true;
  const currentCard: ThemeCard = preference === "light" ? "daylight" : appearance.darkTheme;
  const mode: ExecutionDetails = settings?.executionDetails === "detailed" ? "detailed" : "brief";
  const collapse = settings?.collapseDetails !== false;
  const language = storedLanguagePreference();

  const choices = <T extends string>(label: string, values: readonly T[], current: T, onPick: (value: T) => void) => (
    <div className="settings-row">
      <span className="settings-label">{t(label)}</span>
      <div className="settings-segments" role="group" aria-label={t(label)}>
        {values.map((value) => (
          <button key={value} type="button" className="settings-segment" aria-pressed={current === value} onClick={() => onPick(value)}>
            {t(`vg.${value}`)}
          </button>
        ))}
      </div>
    </div>
  );

  return (
    <section className="settings-section" aria-label={t("ws.settings.appearance")}>
      <h3>{t("vg.appearance")}</h3>
      <div className="settings-theme-cards">
        {CARDS.map((card) => (
          <button
            key={card.id}
            type="button"
            className={`settings-theme-card settings-theme-${card.id}`}
            aria-pressed={preference !== "system" && currentCard === card.id}
            disabled={locked}
            onClick={() => void theme.chooseTheme(card.id)}
          >
            <span className="settings-swatch" aria-hidden="true" />
            <strong>{card.title}</strong>
            <small>{t(card.note)}</small>
          </button>
        ))}
      </div>
      <label className="settings-row">
        <span className="settings-label">{t("ws.theme.title")}</span>
        <select aria-label={t("ws.theme.title")} value={preference} disabled={locked} onChange={(event) => void theme.change(event.target.value as ThemeMode)}>
          <option value="system">{t("ws.theme.system")}</option>
          <option value="light">{t("ws.theme.light")}</option>
          <option value="dark">{t("ws.theme.dark")}</option>
        </select>
      </label>
      <p className="settings-note">{t("ws.theme.note")}</p>
      {choices("vg.transparency", TRANSPARENCY, appearance.transparency, (transparency) => theme.changeAppearance({ transparency }))}
      {choices("vg.motion", MOTION, appearance.motion, (motion) => theme.changeAppearance({ motion }))}
      <p className="settings-note">{t("vg.brand")} · #7C3AED</p>
      <label className="settings-row">
        <span className="settings-label">{t("ws.display.mode")}</span>
        <select aria-label={t("ws.display.mode")} value={mode} disabled={locked} onChange={(event) => void theme.changeDetails(event.target.value as ExecutionDetails, collapse)}>
          <option value="brief">{t("ws.display.brief")}</option>
          <option value="detailed">{t("ws.display.detailed")}</option>
        </select>
      </label>
      <label className="settings-toggle">
        <input type="checkbox" checked={collapse} disabled={locked} onChange={(event) => void theme.changeDetails(mode, event.target.checked)} />
        {t("ws.display.collapse")}
      </label>
      <label className="settings-toggle">
        <input
          type="checkbox"
          checked={settings?.alwaysShowTimingDiagnostics === true}
          disabled={locked}
          onChange={(event) => void theme.changeTimingDiagnostics(event.target.checked)}
        />
        {t("ws.stages.alwaysShow")}
      </label>
      {state.notice && (
        <p className="settings-alert" role="status">
          {t(state.notice)}
        </p>
      )}
      <h3>{t("ws.settings.language")}</h3>
      <label className="settings-row">
        <span className="settings-label">{t("ws.settings.language")}</span>
        <select aria-label={t("ws.settings.language")} value={language} onChange={(event) => setLanguagePreference(event.target.value)}>
          <option value="system">{t("ws.locale.system")}</option>
          {languageChoices(language).map((entry) => (
            <option key={entry.tag} value={entry.tag}>
              {entry.nativeName}
            </option>
          ))}
        </select>
      </label>
    </section>
  );
}
