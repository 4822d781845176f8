// The capability directory's rules: the search over plugins and skills, the
// keys that move between its two tabs, and the label of a skill's source.

import type { PluginRecord, SkillRecord } from "../window/engineRecords";

export const CAPABILITY_TABS = ["skills", "installed"] as const;
export type CapabilityTab = (typeof CAPABILITY_TABS)[number];

const matches = (query: string, ...parts: string[]) => parts.join(" ").toLowerCase().includes(query);
const queryOf = (search: string) => search.trim().toLowerCase();

export const matchingPlugins = (plugins: readonly PluginRecord[], search: string): PluginRecord[] =>
  plugins.filter((plugin) => matches(queryOf(search), plugin.name, plugin.description));

export const matchingSkills = (skills: readonly SkillRecord[], search: string): SkillRecord[] =>
  skills.filter((skill) => matches(queryOf(search), skill.id, skill.description));

/** The tab a key moves to, wrapping around; null for any other key. */
export function tabForKey(current: CapabilityTab, key: string): CapabilityTab | null {
  const index = CAPABILITY_TABS.indexOf(current);
  const last = CAPABILITY_TABS.length - 1;
  if (key === "ArrowRight") return CAPABILITY_TABS[index === last ? 0 : index + 1]!;
  if (key === "ArrowLeft") return CAPABILITY_TABS[index === 0 ? last : index - 1]!;
  if (key === "Home") return CAPABILITY_TABS[0];
  if (key === "End") return CAPABILITY_TABS[last]!;
  return null;
}

const SOURCE_KEYS: Record<string, string> = { project: "skillSourceProject", global: "skillSourcePersonal", plugin: "skillSourceCapability" };

/** A known source's text key, or any other source as it is. */
export function skillSource(source: string): { readonly key: string } | { readonly text: string } {
  const key = SOURCE_KEYS[source];
  return key ? { key } : { text: source };
}

/** The key under which the window marks a panel as starting. */
export { panelKey as panelBusyKey } from "../dock/dockRules";
