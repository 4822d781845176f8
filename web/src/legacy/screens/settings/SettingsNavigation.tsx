// The dialog's two-group section list.

import { useT } from "../../../i18n/TranslationContext";
import { SECTION_LABEL_KEYS, SETTINGS_GROUPS, type SettingsSection } from "../../model/window/settingsSections";
import { badgeText } from "../window/NavigationRail";

export interface SettingsNavigationProps {
  readonly section: SettingsSection;
  readonly unseenRunCount: number;
  readonly onSelect: (section: SettingsSection) => void;
  readonly onIntent: (section: SettingsSection) => void;
}

export function SettingsNavigation({ section, unseenRunCount, onSelect, onIntent }: SettingsNavigationProps) {
  const { t } = useT();
  return (
    <nav className="settings-nav" aria-label={t("settingsNavigation")}>
      {SETTINGS_GROUPS.map((group) => (
        <div key={group.id} className="settings-nav-group" role="group" aria-label={t(group.labelKey)}>
          <p className="settings-nav-group-label">{t(group.labelKey)}</p>
          {group.sections.map((id) => (
            <button
              key={id}
              type="button"
              className="settings-nav-item"
              aria-current={id === section ? "page" : undefined}
              data-section={id}
              onMouseEnter={() => onIntent(id)}
              onFocus={() => onIntent(id)}
              onClick={() => onSelect(id)}
            >
              <span>{t(SECTION_LABEL_KEYS[id])}</span>
              {id === "automations" && unseenRunCount > 0 ? <span className="legacy-rail-count">{badgeText(unseenRunCount)}</span> : null}
            </button>
          ))}
        </div>
      ))}
    </nav>
  );
}
