// Computer Use's policy as the card edits it: the approved apps text read back
// into names, and when the fields differ from what the engine holds.

import { isObject } from "../../../lib/json";

export const COMPUTER_MODES = ["off", "read", "click", "full"] as const;
export type ComputerMode = (typeof COMPUTER_MODES)[number];

export interface ComputerSettings {
  readonly mode: ComputerMode;
  readonly apps: readonly string[];
  readonly modeEditable: boolean;
  readonly appsEditable: boolean;
  readonly platform: string;
  readonly backend: string;
  readonly browser: { readonly installed: boolean; readonly enabled: boolean; readonly version?: string };
}

const isMode = (value: unknown): value is ComputerMode => (COMPUTER_MODES as readonly unknown[]).includes(value);

export function readComputerSettings(value: unknown): ComputerSettings | null {
  if (!isObject(value)) return null;
  const browser = isObject(value.browser) ? value.browser : {};
  return {
    mode: isMode(value.mode) ? value.mode : "off",
    apps: Array.isArray(value.apps) ? value.apps.filter((app): app is string => typeof app === "string") : [],
    modeEditable: value.modeEditable === true,
    appsEditable: value.appsEditable === true,
    platform: typeof value.platform === "string" ? value.platform : "",
    backend: typeof value.backend === "string" ? value.backend : "",
    browser: {
      installed: browser.installed === true,
      enabled: browser.enabled === true,
      ...(typeof browser.version === "string" ? { version: browser.version } : {}),
    },
  };
}

/** Names split at line feeds, commas and full-width commas, trimmed, empty ones dropped. */
export function parseApps(text: string): string[] {
  return text
    .split(/[\n,，]+/)
    .map((name) => name.trim())
    .filter((name) => name !== "");
}

export const appsText = (apps: readonly string[]): string => apps.join("\n");

export function isComputerDirty(settings: ComputerSettings | null, mode: string, text: string): boolean {
  if (!settings) return false;
  const apps = parseApps(text);
  return mode !== settings.mode || apps.length !== settings.apps.length || apps.some((name, index) => name !== settings.apps[index]);
}
