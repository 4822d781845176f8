// The sidebar editor: each entry with its state, up and down buttons and,
// when it may hide, a switch.

import { ToggleSwitch } from "../../../ui/controls/ToggleSwitch";
import type { NavigationContribution } from "../../model/navigation/contributions";
import { isContributionVisible, orderContributions, type NavigationPreferences } from "../../model/navigation/preferences";
import { NavigationIcon } from "../shared/NavigationIcon";
import { SettingsCard, SettingsNotice, SettingsPage } from "./SettingsLayout";

export interface ModuleDockCopy {
  readonly eyebrow: string;
  readonly title: string;
  readonly description: string;
  readonly cardTitle: string;
  readonly cardDescription: string;
  readonly visible: string;
  readonly hidden: string;
  readonly show: string;
  readonly hide: string;
  readonly moveUp: string;
  readonly moveDown: string;
  readonly upMark: string;
  readonly downMark: string;
  readonly fixed: string;
  readonly reset: string;
  readonly settingsFixedTitle: string;
  readonly settingsFixedDescription: string;
}

export interface ModuleDockSettingsProps {
  readonly contributions: readonly NavigationContribution[];
  readonly preferences: NavigationPreferences;
  readonly labels: Readonly<Record<string, { readonly title: string; readonly description: string }>>;
  readonly copy: ModuleDockCopy;
  readonly onVisibilityChange: (id: string, visible: boolean) => void;
  readonly onMove: (id: string, delta: number) => void;
  readonly onReset?: () => void;
  readonly embedded?: boolean;
}

export function ModuleDockSettings({ contributions, preferences, labels, copy, onVisibilityChange, onMove, onReset, embedded = false }: ModuleDockSettingsProps) {
  const ordered = orderContributions(contributions, preferences);
  const card = (
    <SettingsCard
      title={copy.cardTitle}
      description={copy.cardDescription}
      aside={
        onReset && copy.reset ? (
          <button type="button" className="ui-button" onClick={onReset}>
            {copy.reset}
          </button>
        ) : null
      }
    >
      <ul className="module-dock-list">
        {ordered.map((contribution, index) => {
          const label = labels[contribution.id] ?? { title: contribution.id, description: "" };
          const visible = isContributionVisible(contribution, preferences);
          const state = contribution.canHide ? (visible ? copy.visible : copy.hidden) : copy.fixed || copy.visible;
          return (
            <li key={contribution.id} className="module-dock-row" data-hidden={!visible || undefined} data-entry={contribution.id}>
              <NavigationIcon icon={contribution.icon} />
              <div className="module-dock-text">
                <strong>{label.title}</strong>
                {label.description ? <p>{label.description}</p> : null}
              </div>
              <span className="module-dock-state">{state}</span>
              <button type="button" className="ui-button module-dock-move" aria-label={`${copy.moveUp}: ${label.title}`} disabled={index === 0} onClick={() => onMove(contribution.id, -1)}>
                {copy.upMark}
              </button>
              <button
                type="button"
                className="ui-button module-dock-move"
                aria-label={`${copy.moveDown}: ${label.title}`}
                disabled={index === ordered.length - 1}
                onClick={() => onMove(contribution.id, 1)}
              >
                {copy.downMark}
              </button>
              {contribution.canHide ? (
                <ToggleSwitch
                  label={`${visible ? copy.hide : copy.show}: ${label.title}`}
                  checked={visible}
                  onCheckedChange={(checked) => onVisibilityChange(contribution.id, checked)}
                />
              ) : (
                <span className="module-dock-switch-space" />
              )}
            </li>
          );
        })}
      </ul>
      <SettingsNotice title={copy.settingsFixedTitle} body={copy.settingsFixedDescription} />
    </SettingsCard>
  );
  if (embedded) return card;
  return (
    <SettingsPage headingId="settings-module-dock-title" eyebrow={copy.eyebrow} title={copy.title} description={copy.description}>
      {card}
    </SettingsPage>
  );
}
