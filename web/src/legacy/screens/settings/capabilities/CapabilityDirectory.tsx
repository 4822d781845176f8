// "Skills & extensions": the user's skills and the installed capability
// packages, searched and switched. A pure view: the window owns every action.

import { useRef, useState, type KeyboardEvent } from "react";
import { CAPABILITY_TABS, matchingPlugins, matchingSkills, skillSource, tabForKey, type CapabilityTab } from "../../../model/settings/capabilities";
import type { PluginPanel, PluginRecord, SkillRecord } from "../../../model/window/engineRecords";
import { SettingsBadge, SettingsCard, SettingsItem, SettingsNotice, SettingsPage } from "../SettingsLayout";

export interface CapabilityDirectoryProps {
  readonly copy: (key: string) => string;
  readonly plugins: readonly PluginRecord[] | null;
  readonly skills: readonly SkillRecord[] | null;
  readonly isSkillCreating: boolean;
  readonly isPanelBusy: (pluginName: string, panelId: string) => boolean;
  readonly onCreateSkill: () => void;
  readonly onTogglePlugin: (pluginName: string, enabled: boolean) => void;
  // Absent while this window cannot show work panels.
  readonly onOpenPanel?: (pluginName: string, panel: PluginPanel) => void;
  readonly panelInDock: (pluginName: string, panelId: string) => boolean;
  readonly onTogglePanelInDock: (pluginName: string, panelId: string, show: boolean) => void;
}

const TAB_LABELS: Record<CapabilityTab, string> = { skills: "capabilitySourceSkills", installed: "capabilitySourceInstalled" };

function PluginRow({ plugin, props }: { readonly plugin: PluginRecord; readonly props: CapabilityDirectoryProps }) {
  const { copy: t } = props;
  return (
    <li className="capability-row" data-plugin={plugin.name}>
      <div>
        <strong>{`${plugin.name} v${plugin.version ?? ""}`}</strong>
        <p className="settings-description">{plugin.description}</p>
        <small>{`${plugin.skills ?? 0} ${t("capabilityRecipes")} · ${plugin.agents ?? 0} ${t("capabilitySpecialists")} · ${plugin.mcpServers ?? 0} ${t("capabilityConnections")}`}</small>
      </div>
      <div className="settings-actions">
        {plugin.enabled
          ? plugin.panels.map((panel) => {
              const busy = props.isPanelBusy(plugin.name, panel.id);
              const inDock = props.panelInDock(plugin.name, panel.id);
              const dockText = t(inDock ? "hidePanelFromSidebar" : "showPanelInSidebar");
              return (
                <span key={panel.id} className="settings-tags">
                  {props.onOpenPanel ? (
                    <button type="button" className="ui-button" disabled={busy} onClick={() => props.onOpenPanel?.(plugin.name, panel)}>
                      {busy ? "…" : panel.title}
                    </button>
                  ) : null}
                  <button type="button" className="ui-button" aria-pressed={inDock} aria-label={`${dockText}: ${panel.title}`} onClick={() => props.onTogglePanelInDock(plugin.name, panel.id, !inDock)}>
                    {dockText}
                  </button>
                </span>
              );
            })
          : null}
        <button
          type="button"
          className="ui-button"
          aria-pressed={plugin.enabled}
          aria-label={`${plugin.name}: ${t(plugin.enabled ? "disableCapability" : "enableCapability")}`}
          onClick={() => props.onTogglePlugin(plugin.name, !plugin.enabled)}
        >
          {t(plugin.enabled ? "enabled" : "disabled")}
        </button>
      </div>
    </li>
  );
}

function InstalledPanel({ props, search }: { readonly props: CapabilityDirectoryProps; readonly search: string }) {
  const { copy: t, plugins } = props;
  const found = plugins ? matchingPlugins(plugins, search) : [];
  return (
    <SettingsCard title={t("installedCapabilities")} description={t("installedCapabilitiesHint")}>
      {plugins === null ? (
        <p className="settings-empty">{t("loading")}</p>
      ) : found.length === 0 ? (
        search.trim() ? (
          <p className="settings-empty">{t("capabilityNoResults")}</p>
        ) : (
          <SettingsNotice title={t("noCapabilities")} body={t("capabilityInstallHint")} />
        )
      ) : (
        <ul className="settings-list">
          {found.map((plugin) => (
            <PluginRow key={plugin.name} plugin={plugin} props={props} />
          ))}
        </ul>
      )}
    </SettingsCard>
  );
}

function SkillsPanel({ props, search }: { readonly props: CapabilityDirectoryProps; readonly search: string }) {
  const { copy: t, skills } = props;
  const found = skills ? matchingSkills(skills, search) : [];
  const builder = (
    <button type="button" className="ui-button ui-button-primary" disabled={props.isSkillCreating} onClick={props.onCreateSkill}>
      {t(props.isSkillCreating ? "skillConversationStarting" : "createSkill")}
    </button>
  );
  return (
    <>
      <SettingsCard title={t("skillBuilderTitle")} description={t("skillBuilderDescription")} aside={builder}>
        <SettingsNotice title={t("skillBuilderSafetyTitle")} body={t("skillBuilderSafetyDescription")} />
      </SettingsCard>
      <SettingsCard title={t("availableSkills")} description={t("availableSkillsHint")}>
        {skills === null ? (
          <p className="settings-empty">{t("loading")}</p>
        ) : found.length === 0 ? (
          <p className="settings-empty">{t(search.trim() ? "capabilityNoResults" : "noSkills")}</p>
        ) : (
          found.map((skill) => {
            const source = skillSource(skill.source ?? "");
            return (
              <SettingsItem key={skill.id} title={skill.id}>
                <span className="settings-description" title={skill.description}>
                  {skill.description}
                </span>
                <SettingsBadge>{"key" in source ? t(source.key) : source.text}</SettingsBadge>
              </SettingsItem>
            );
          })
        )}
      </SettingsCard>
    </>
  );
}

export function CapabilityDirectory(props: CapabilityDirectoryProps) {
  const { copy: t } = props;
  const [tab, setTab] = useState<CapabilityTab>("skills");
  const [search, setSearch] = useState("");
  const tabs = useRef<Partial<Record<CapabilityTab, HTMLButtonElement | null>>>({});
  const choose = (next: CapabilityTab) => {
    setTab(next);
    setSearch("");
  };
  const onKey = (event: KeyboardEvent) => {
    const next = tabForKey(tab, event.key);
    if (!next) return;
    event.preventDefault();
    choose(next);
    tabs.current[next]?.focus();
  };
  const counts: Record<CapabilityTab, number | null> = { skills: props.skills?.length ?? null, installed: props.plugins?.length ?? null };
  return (
    <SettingsPage headingId="settings-capabilities-title" eyebrow={t("settingsCapabilities")} title={t("setCapabilities")} description={t("capabilitiesDescription")}>
      <div className="settings-tags capability-toolbar">
        <div role="tablist" aria-label={t("setCapabilities")} className="settings-tabs" onKeyDown={onKey}>
          {CAPABILITY_TABS.map((name) => (
            <button
              key={name}
              ref={(element) => {
                tabs.current[name] = element;
              }}
              type="button"
              role="tab"
              id={`capability-tab-${name}`}
              aria-controls={`capability-panel-${name}`}
              aria-selected={tab === name}
              tabIndex={tab === name ? 0 : -1}
              className="ui-button"
              onClick={() => choose(name)}
            >
              {t(TAB_LABELS[name])}
              {counts[name] !== null ? <span className="settings-badge">{counts[name]}</span> : null}
            </button>
          ))}
        </div>
        <input type="search" className="settings-field" placeholder={t("capabilityDirectorySearch")} aria-label={t("capabilityDirectorySearch")} value={search} onChange={(event) => setSearch(event.target.value)} />
      </div>
      <div role="tabpanel" id={`capability-panel-${tab}`} aria-labelledby={`capability-tab-${tab}`}>
        {tab === "installed" ? <InstalledPanel props={props} search={search} /> : <SkillsPanel props={props} search={search} />}
      </div>
    </SettingsPage>
  );
}
