// The pages of the settings dialog: name, icon and description of each, and
// which of them the current workspace offers.

import type { SettingsPage } from "../../shared/slotProps";

export type SettingsPageId = SettingsPage;

export interface PageEntry {
  readonly name: string;
  readonly icon: string;
  readonly detail: string;
}

export const PAGE_TABLE: Readonly<Record<SettingsPageId, PageEntry>> = Object.freeze({
  overview: { name: "ws.settings.page.overview", icon: "◎", detail: "ws.settings.detail.overview" },
  colleagues: { name: "ws.nav.colleagues", icon: "☺", detail: "ws.nav.colleagues" },
  connections: { name: "ws.settings.page.connections", icon: "⇄", detail: "ws.settings.detail.connections" },
  runtimes: { name: "ws.settings.page.runtimes", icon: "▣", detail: "ws.settings.detail.runtimes" },
  schedules: { name: "ws.settings.page.schedules", icon: "◷", detail: "ws.settings.detail.schedules" },
  plugins: { name: "ws.extensions.title", icon: "⊞", detail: "ws.extensions.detail" },
  skills: { name: "ws.settings.page.skills", icon: "✦", detail: "ws.settings.detail.skills" },
  members: { name: "ws.settings.page.members", icon: "◍", detail: "ws.settings.detail.members" },
  general: { name: "ws.settings.page.general", icon: "⌂", detail: "ws.settings.detail.general" },
  appearance: { name: "ws.settings.page.appearance", icon: "◐", detail: "ws.settings.detail.appearance" },
  updates: { name: "ws.settings.page.updates", icon: "↻", detail: "ws.settings.detail.updates" },
});

export const DEVICE_PAGES: readonly SettingsPageId[] = ["appearance", "updates"];

// Members only exist in a team workspace.
export function workspacePages(kind: string | undefined): SettingsPageId[] {
  const pages: SettingsPageId[] = ["colleagues", "connections", "runtimes", "schedules", "plugins", "skills"];
  if (kind === "team") pages.push("members");
  pages.push("general");
  return pages;
}

export const isDevicePage = (page: SettingsPageId) => DEVICE_PAGES.includes(page);

export const canManage = (role: string | undefined) => role === "owner" || role === "admin";
