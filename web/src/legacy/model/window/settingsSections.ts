// The settings dialog's sections, their two navigation groups and labels.

export const SETTINGS_SECTIONS = [
  "providers",
  "connections",
  "automations",
  "learning",
  "capabilities",
  "engine",
  "security",
  "mobile",
  "lang",
] as const;
export type SettingsSection = (typeof SETTINGS_SECTIONS)[number];

export interface SettingsGroup {
  readonly id: "work" | "app";
  readonly labelKey: string;
  readonly sections: readonly SettingsSection[];
}

export const SETTINGS_GROUPS: readonly SettingsGroup[] = [
  { id: "work", labelKey: "settingsGroupWork", sections: ["providers", "connections", "automations", "learning", "capabilities"] },
  { id: "app", labelKey: "settingsGroupApp", sections: ["engine", "security", "mobile", "lang"] },
];

export const SECTION_LABEL_KEYS: Record<SettingsSection, string> = {
  providers: "setProviders",
  connections: "setConnections",
  automations: "setAutomations",
  learning: "setLearning",
  capabilities: "setCapabilities",
  engine: "setServer",
  security: "setSecurity",
  mobile: "setMobile",
  lang: "setLang",
};

// The sections whose pages load their own module; the others draw at once.
export type SectionLoaders = Partial<Record<SettingsSection, () => Promise<unknown>>>;

export const SECURITY_FOCUS_ID = "settings-computer-use";
