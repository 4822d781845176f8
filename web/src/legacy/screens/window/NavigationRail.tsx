// The vertical rail: one button per place, then the settings button.

import { Icon } from "../../../ui/icons/Icon";
import { NavigationIcon } from "../shared/NavigationIcon";

export type RailBadge = { readonly kind: "dot" } | { readonly kind: "count"; readonly count: number };

export interface RailItem {
  readonly id: string;
  readonly label: string;
  readonly icon: string;
  readonly shortcut?: string;
  readonly active: boolean;
  readonly badge?: RailBadge;
}

export interface NavigationRailProps {
  readonly activePlace: string;
  readonly items: readonly RailItem[];
  readonly labels: { readonly mainNavigation: string; readonly settings: string; readonly updateAvailable: string; readonly settingsShortcut: string };
  readonly updateAvailable: string;
  readonly onSelect: (id: string) => void;
  readonly onIntent: (id: string) => void;
  readonly onSelectSettings: () => void;
  readonly onIntentSettings: () => void;
}

export const badgeText = (count: number) => (count > 9 ? "9+" : String(count));

function Badge({ badge }: { readonly badge: RailBadge | undefined }) {
  if (!badge) return null;
  if (badge.kind === "dot") return <span className="legacy-rail-dot" />;
  return badge.count > 0 ? <span className="legacy-rail-count">{badgeText(badge.count)}</span> : null;
}

export function NavigationRail({ activePlace, items, labels, updateAvailable, onSelect, onIntent, onSelectSettings, onIntentSettings }: NavigationRailProps) {
  const settingsLabel = updateAvailable ? `${labels.settings}, ${labels.updateAvailable} ${updateAvailable}` : labels.settings;
  const settingsTip = updateAvailable ? `${labels.updateAvailable}: ${updateAvailable}` : `${labels.settings} ${labels.settingsShortcut}`;
  return (
    <nav className="legacy-rail" aria-label={labels.mainNavigation}>
      {items.map((item) => (
        <button
          key={item.id}
          type="button"
          className="legacy-rail-item"
          aria-label={item.label}
          aria-pressed={item.active}
          aria-current={item.active ? "page" : undefined}
          title={item.shortcut ? `${item.label} ${item.shortcut}` : item.label}
          data-entry={item.id}
          onMouseEnter={() => onIntent(item.id)}
          onFocus={() => onIntent(item.id)}
          onClick={() => onSelect(item.id)}
        >
          <NavigationIcon icon={item.icon} />
          <span className="legacy-rail-label">{item.label}</span>
          <Badge badge={item.badge} />
        </button>
      ))}
      <span className="legacy-rail-spacer" />
      <button
        type="button"
        className="legacy-rail-item"
        aria-label={settingsLabel}
        aria-pressed={activePlace === "settings"}
        aria-current={activePlace === "settings" ? "page" : undefined}
        title={settingsTip}
        data-entry="settings"
        onMouseEnter={onIntentSettings}
        onFocus={onIntentSettings}
        onClick={onSelectSettings}
      >
        <Icon name="settings" />
        {updateAvailable ? <span className="legacy-rail-dot" /> : null}
      </button>
    </nav>
  );
}
